#include "QtEventPump.h"

#include <QCoreApplication>

namespace toolkit {

void QtEventPump::pumpOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace toolkit
