// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Playlist.h"

#include <cstdint>

namespace horatell::player {

namespace {

// Length in characters, not bytes: a title may hold Swedish letters.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Byte offset where the last n characters begin.
std::size_t startOfLastCharacters(const std::string& text, std::size_t n) {
    std::size_t at = text.size();
    while (n > 0 && at > 0) {
        --at;
        if ((static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80) {
            --n;
        }
    }
    return at;
}

}  // namespace

std::string titleFromPath(const std::string& path, char separator) {
    if (characterCount(path) < 12) {
        return "";
    }
    std::string title = path.substr(0, startOfLastCharacters(path, 4));
    const std::size_t lastSeparator = title.rfind(separator);
    if (lastSeparator != std::string::npos) {
        title = title.substr(lastSeparator + 1);
    }
    for (char& c : title) {
        if (c == '_' || c == '-') {
            c = ' ';
        }
    }
    return title;
}

}  // namespace horatell::player
