#pragma once

class QWidget;

namespace toolkit {

// Asks the window manager to leave the window out of the task bar and the pager.
// Call once before the window is first shown; harmless where no X11 display is used.
void keepOutOfTaskbar(QWidget* window);

}  // namespace toolkit
