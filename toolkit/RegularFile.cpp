// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace horatell::toolkit {

RegularFile::RegularFile(const std::string& path) {
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; reads from a
    // regular file are not affected by it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    // fstat on the open descriptor checks the very file that read() will use; anything that is not
    // a regular file is closed and refused, leaving descriptor_ at -1 so isOpen() is false.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
    // The size is taken once here, so a file that grows or shrinks later still reports this size.
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

int RegularFile::release() {
    // After this the destructor closes nothing; the caller owns the descriptor.
    return std::exchange(descriptor_, -1);
}

std::optional<std::vector<std::uint8_t>> RegularFile::read(std::size_t count) {
    if (descriptor_ < 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    // A read may return fewer bytes than asked, so this loops: EINTR retries, any other error
    // drops what was read, and 0 (end of file) stops early.
    while (filled < count) {
        const ssize_t got = ::read(descriptor_, bytes.data() + filled, count - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // Asking 100 bytes of a 40-byte file gives 40.
    bytes.resize(filled);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path,
                                                         std::uint64_t maxBytes) {
    RegularFile file(path);
    // The size from the open is compared before anything is allocated.
    if (!file.isOpen() || file.size() > maxBytes) {
        return std::nullopt;
    }
    return file.read(static_cast<std::size_t>(file.size()));
}

std::optional<std::vector<std::uint8_t>> readRegularFileStart(const std::string& path,
                                                              std::size_t count) {
    RegularFile file(path);
    // An unopened file makes read() return nothing, so no separate isOpen() check is needed.
    return file.read(count);
}

}  // namespace horatell::toolkit
