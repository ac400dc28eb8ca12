// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace horatell::player {

// The seven songs, in playing order, as file names in the program folder (UTF-8).
inline constexpr std::array<std::string_view, 7> playlistFileNames{
    "Melodi_ett.Mid", "Melodi_två.Mid", "Melodi_tre.Mid", "Melodi_fyra.Mid",
    "Melodi_fem.Mid", "Melodi_sex.Mid", "Melodi_sju.Mid",
};

// The title shown for a music file: its name without folder and four-character
// extension, with "_" and "-" shown as spaces; empty for a path under 12 characters.
std::string titleFromPath(const std::string& path, char separator = '/');

}  // namespace horatell::player
