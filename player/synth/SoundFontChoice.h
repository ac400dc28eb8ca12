// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace horatell::player {

// The General MIDI soundfonts of the system, best first: the package's default (a large
// font) and then a small one.
std::vector<std::string> systemSoundFonts();

// The soundfonts to try, in order: every .sf2 or .sf3 file in the program folder by name,
// then `systemFonts`. Only files that begin as a soundfont (a RIFF "sfbk" header) are
// listed, so that a stray file of that name is passed over rather than loaded.
std::vector<std::string> soundFontCandidates(const std::string& programFolder,
                                             const std::vector<std::string>& systemFonts);

}  // namespace horatell::player
