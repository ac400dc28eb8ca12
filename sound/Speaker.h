// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <atomic>

namespace horatell::sound {

// A voice that reads text aloud, such as the desktop's speech service. say() runs on the
// sound thread: it returns once the text has been said, soon after `stop` is set, or after
// a bound when the service stops answering; false when nothing could be said (no speech
// service), so that the caller can fall back on something else.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual bool say(const QString& text, const std::atomic<bool>& stop) = 0;
};

}  // namespace horatell::sound
