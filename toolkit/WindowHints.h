// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QPoint;
class QWidget;

namespace horatell::toolkit {

// Asks the window manager to leave the window out of the task bar and the pager.
// Call once before the window is first shown. X11 only: elsewhere (Wayland) it does
// nothing but leave a line in the log.
void keepOutOfTaskbar(QWidget* window);

// Hands a move of the window, the left button held at `pointerOnScreen` (in the screen's
// device pixels), to an X11 window manager that offers one (_NET_WM_MOVERESIZE). False
// without X11 or without such a window manager. Qt's own system move on X11 takes the
// pointer's place from its idea of where the window stands, which can lag behind the
// window manager's framing and make the window jump; the pointer's place from the
// event is exact.
bool startWindowManagerMove(QWidget* window, const QPoint& pointerOnScreen);

}  // namespace horatell::toolkit
