// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace horatell::toolkit {

// Tells assistive technologies (screen readers, through AT-SPI) what the toolkit's own
// controls are: a picture box that acts is a button with a press action, one that does
// not is a picture (or, holding controls, a pane) under its accessible name; the
// digital readout reads as the time it shows. Safe to call more than once.
void installAccessibility();

}  // namespace horatell::toolkit
