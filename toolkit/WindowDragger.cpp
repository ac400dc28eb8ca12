// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "Logging.h"
#include "WindowHints.h"

namespace horatell::toolkit {

QPoint WindowDragger::onScreenPixels(const QPointF& global) const {
    // Qt scales positions about the origin of the screen they lie on.
    const QScreen* screen = handle_->screen();
    if (screen == nullptr) {
        return global.toPoint();
    }
    const QPointF origin = screen->geometry().topLeft();
    return ((global - origin) * screen->devicePixelRatio() + origin).toPoint();
}

WindowDragger::WindowDragger(QWidget* handle) : QObject(handle), handle_(handle) {
    handle_->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) {
                break;
            }
            drag_ = Drag::Pressed;
            pressedAt_ = press->globalPosition().toPoint();
            pressedAtOnScreen_ = onScreenPixels(press->globalPosition());
            windowAtPress_ = handle_->window()->pos();
            break;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!(move->buttons() & Qt::LeftButton)) {
                drag_ = Drag::None;
                break;
            }
            const QPoint travelled = move->globalPosition().toPoint() - pressedAt_;
            if (drag_ == Drag::Pressed &&
                travelled.manhattanLength() >= QApplication::startDragDistance()) {
                // Only once the pointer travels: a window manager given the move at the
                // press could miss a quick click's release and keep the window moving.
                // The window manager moves the window by the pointer's travel from the
                // place it is given: the press's place keeps the point grabbed under the
                // pointer. Qt's own system move gives the pointer's place now, which loses
                // the travel so far, and on X11 works it out from where Qt believes the
                // window stands, which lags behind a window manager that just placed it.
                QWindow* window = handle_->window()->windowHandle();
                if (window && (startWindowManagerMove(handle_->window(), pressedAtOnScreen_) ||
                               window->startSystemMove())) {
                    drag_ = Drag::None;
                    // The window system has the pointer now and its release never reaches
                    // us: end the press here, or the face would keep every later click.
                    const QPointF at = window->mapFromGlobal(move->globalPosition());
                    QCoreApplication::postEvent(
                        window,
                        new QMouseEvent(QEvent::MouseButtonRelease, at, move->globalPosition(),
                                        Qt::LeftButton, Qt::NoButton, move->modifiers()));
                    break;
                }
                qCDebug(horatellDesktopLog)
                    << "no system move here: the window follows the pointer";
                drag_ = Drag::FollowingPointer;
            }
            if (drag_ == Drag::FollowingPointer) {
                handle_->window()->move(windowAtPress_ + travelled);
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            drag_ = Drag::None;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace horatell::toolkit
