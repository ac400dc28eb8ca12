// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horatell::toolkit {

// A file opened for reading only when it is a regular file. The open never waits: a
// named pipe without a writer, a device, a socket or a folder is refused at once, as a
// missing file is. Read from this descriptor, not from the path again, so that what was
// checked is what is read.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    // Hands the descriptor on to a reader that closes it; this object forgets it.
    int release();
    // The size when the file was opened.
    std::uint64_t size() const { return size_; }
    // Up to `count` bytes from the current position; fewer at the end of the file.
    std::optional<std::vector<std::uint8_t>> read(std::size_t count);

private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

// The whole file, or nothing when it is not a regular file or holds more than maxBytes.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path,
                                                         std::uint64_t maxBytes);

// The first `count` bytes of a regular file (fewer when it is shorter), or nothing.
std::optional<std::vector<std::uint8_t>> readRegularFileStart(const std::string& path,
                                                              std::size_t count);

}  // namespace horatell::toolkit
