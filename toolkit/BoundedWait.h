// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace horatell::toolkit {

// Waits on `condition` until `done()` holds or `limit` has passed; true when done. The
// limit is timed on the system clock, as Qt's and the C library's own timed waits are:
// tools that shift the time of day for a program (libfaketime, which the tests use) shift
// those waits too, but not a wait on the monotonic clock, which they would make endless.
// The limits here are fractions of a second, so a change of the system time during one
// costs at most that wait.
template <class Done>
bool waitAtMost(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                std::chrono::milliseconds limit, Done done) {
    return condition.wait_until(lock, std::chrono::system_clock::now() + limit, done);
}

}  // namespace horatell::toolkit
