#pragma once

class QWidget;

namespace toolkit {

// Asks the window manager to leave the window out of the task bar and the pager.
// Call once before the window is first shown. X11 only: elsewhere (Wayland) it does
// nothing but leave a line in the log.
void keepOutOfTaskbar(QWidget* window);

}  // namespace toolkit
