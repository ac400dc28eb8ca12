// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "Movable.h"
#include "Sounds.h"

namespace horatell::sound {

// The feel of the panel's picture buttons: a press sinks the button one pixel left and
// down and clicks; 0.2 s later the button comes back and the press's action runs. The
// pause is a timer, so the clock goes on meanwhile. A press during another's pause sinks
// the button a pixel further; once every press has ended it stands where it stood before
// the first.
class PressFeedback : public QObject {
    Q_OBJECT
public:
    static constexpr int PauseMs = 200;

    explicit PressFeedback(Sounds& sounds, QObject* parent = nullptr);

    void press(toolkit::Movable& button, std::function<void()> action);

private:
    struct Rest {
        double left = 0;
        double top = 0;
        int presses = 0;
    };
    void release(toolkit::Movable& button, const std::function<void()>& action);

    Sounds& sounds_;
    std::map<toolkit::Movable*, Rest> pressed_;
};

}  // namespace horatell::sound
