// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtEventPump.h"

#include <QCoreApplication>

namespace toolkit {

void QtEventPump::pumpOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace toolkit
