// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "Speaker.h"

class QThread;

namespace horatell::sound {

// The desktop's speech service (speech-dispatcher on Linux) through Qt TextToSpeech, in
// the user's language. The engine is a QObject that needs an event loop and may take a
// while to reach the service, so it lives on a thread of its own, made with this object:
// neither the window's thread nor the sound thread ever waits on its start. say() hands
// the text over and waits, bounded, until the service reports it said.
class DesktopSpeech : public Speaker {
public:
    DesktopSpeech();
    ~DesktopSpeech() override;
    DesktopSpeech(const DesktopSpeech&) = delete;
    DesktopSpeech& operator=(const DesktopSpeech&) = delete;

    bool say(const QString& text, const std::atomic<bool>& stop) override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QThread* thread_;
};

}  // namespace horatell::sound
