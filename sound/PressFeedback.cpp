// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PressFeedback.h"

#include <QTimer>

#include "Rounding.h"

namespace horatell::sound {

// A press sinks `button` at once. The click goes to the sound queue, and the move back plus
// `action` come from a timer owned by this object. `button` is captured by reference, so it must
// outlive the PauseMs pause.
PressFeedback::PressFeedback(Sounds& sounds, QObject* parent) : QObject(parent), sounds_(sounds) {}

void PressFeedback::press(toolkit::Movable& button, std::function<void()> action) {
    const auto left = static_cast<double>(toolkit::roundHalfEven(button.left()));
    const auto top = static_cast<double>(toolkit::roundHalfEven(button.top()));
    Rest& rest = pressed_[&button];
    // The rest position is recorded only on the first of overlapping presses, so a later press
    // cannot store a sunk spot. For example, rest (10,20), press to (9,21), press again to (8,22),
    // release to (9,21), last release back to (10,20).
    if (rest.presses++ == 0) {
        rest.left = left;
        rest.top = top;
    }
    button.moveTo(left - 1, top + 1);
    sounds_.playClick();
    QTimer::singleShot(PauseMs, this,
                       [this, &button, action = std::move(action)] { release(button, action); });
}

void PressFeedback::release(toolkit::Movable& button, const std::function<void()>& action) {
    Rest& rest = pressed_[&button];
    // Only the last outstanding release restores the recorded rest and forgets the button.
    if (--rest.presses == 0) {
        button.moveTo(rest.left, rest.top);
        pressed_.erase(&button);
    } else {
        button.moveTo(button.left() + 1, button.top() - 1);
    }
    if (action) {
        action();
    }
}

}  // namespace horatell::sound
