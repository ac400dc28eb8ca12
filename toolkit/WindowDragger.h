// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

class QWidget;

namespace horatell::toolkit {

// Moves the window when the left button is pressed on a handle widget and dragged
// beyond the desktop's drag distance. The window system does the move where it can
// (X11 window managers and Wayland compositors alike); where nothing offers one, as on
// a bare X server, the window follows the pointer itself. Presses that a child control keeps for
// itself never reach the handle, and a click without movement changes nothing. The handle still
// sees every event.
class WindowDragger : public QObject {
    Q_OBJECT
public:
    explicit WindowDragger(QWidget* handle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Pressed, FollowingPointer };

    // A global position in the screen's device pixels, as the window manager counts.
    QPoint onScreenPixels(const QPointF& global) const;

    QWidget* handle_;
    Drag drag_ = Drag::None;
    QPoint pressedAt_;          // global pointer position at the press
    QPoint pressedAtOnScreen_;  // the same in the screen's device pixels
    QPoint windowAtPress_;      // the window's position then
};

}  // namespace horatell::toolkit
