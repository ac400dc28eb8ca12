// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundFontChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "Logging.h"
#include "RegularFile.h"

namespace horatell::player {

namespace {

namespace fs = std::filesystem;

// The extension is lowercased first, so "Piano.SF2" matches as well.
bool hasSoundFontName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sf2" || extension == ".sf3";
}

// Needs 12 readable bytes: "RIFF" at offset 0 and the form type "sfbk" at offset 8. Shorter or
// unreadable files fail.
bool beginsAsSoundFont(const fs::path& path) {
    const auto header = toolkit::readRegularFileStart(path.string(), 12);
    if (!header || header->size() < 12) {
        return false;
    }
    const std::string text(header->begin(), header->end());
    return text.substr(0, 4) == "RIFF" && text.substr(8, 4) == "sfbk";
}

}  // namespace

// Fixed paths; soundFontCandidates checks their headers before offering them.
std::vector<std::string> systemSoundFonts() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

// The folder's fonts come first, sorted by file name, then the given system fonts. Folder files
// must pass both the extension and header checks, while system fonts need only the header check.
std::vector<std::string> soundFontCandidates(const std::string& programFolder,
                                             const std::vector<std::string>& systemFonts) {
    std::vector<fs::path> own;
    std::error_code error;
    if (!programFolder.empty()) {
        // Error codes rather than exceptions: an unreadable folder just has no fonts.
        for (fs::directory_iterator it(programFolder, error), end; !error && it != end;
             it.increment(error)) {
            if (hasSoundFontName(it->path())) {
                own.push_back(it->path());
            }
        }
    }
    // Sorting by file name keeps the order the same whatever order the directory lists them in.
    std::sort(own.begin(), own.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    std::vector<std::string> candidates;
    for (const fs::path& path : own) {
        if (beginsAsSoundFont(path)) {
            candidates.push_back(path.string());
        } else {
            qCDebug(horatellPlayerLog) << "not a soundfont, passed over:" << path.c_str();
        }
    }
    // A missing or non-RIFF system font is passed over without a log message.
    for (const std::string& path : systemFonts) {
        if (beginsAsSoundFont(path)) {
            candidates.push_back(path);
        }
    }
    return candidates;
}

}  // namespace horatell::player
