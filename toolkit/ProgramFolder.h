// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace horatell::toolkit {

// The folder path followed by exactly one separator, also for a root folder whose
// path already ends in one.
std::string withOneTrailingSeparator(const std::string& folder, char separator = '/');

}  // namespace horatell::toolkit
