// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace horatell::toolkit {

// The layout names the classic Windows fonts. Maps each to a DejaVu face at the pixel
// size the point size has on a 96 dpi screen, so the layout looks the same everywhere.
void mapLayoutFonts(QWidget* root);

}  // namespace horatell::toolkit
