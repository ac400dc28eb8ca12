// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace horatell::toolkit {

// An object left on purpose to a thread that was not waited for (held by a sound server or
// a service that stopped answering): a leak checker is told that it is not lost.
inline void leaveToItsThread([[maybe_unused]] const void* object) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(object);
#endif
}

}  // namespace horatell::toolkit
