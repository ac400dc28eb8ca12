// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "Logging.h"
#include "WindowHints.h"

namespace toolkit {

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
                QWindow* window = handle_->window()->windowHandle();
                if (window && window->startSystemMove()) {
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
                qCDebug(horatellLog) << "no system move here: the window follows the pointer";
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

}  // namespace toolkit
