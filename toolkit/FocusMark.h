// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace horatell::toolkit {

// The mark around the control that has the keyboard focus: a one-pixel yellow frame,
// the colour of the face's lettering, shown once the keyboard has moved the focus (as
// desktop buttons do) so that a mouse click leaves the face as it was.
inline bool showsFocusMark(const QWidget* control) {
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

inline void drawFocusMark(QPainter& painter, const QRect& area) {
    painter.setPen(QColor(0xFF, 0xFF, 0x00));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

// Space and Return press the focused control.
inline bool isActivationKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter;
}

}  // namespace horatell::toolkit
