// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramFolder.h"

namespace horatell::toolkit {

std::string withOneTrailingSeparator(const std::string& folder, char separator) {
    // Adds a separator, then drops it if the folder already ended in one: "/" gives "/", "/usr"
    // gives "/usr/".
    std::string result = folder + separator;
    if (result.size() >= 2 && result[result.size() - 2] == separator) {
        result.pop_back();
    }
    return result;
}

}  // namespace horatell::toolkit
