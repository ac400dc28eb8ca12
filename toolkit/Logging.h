// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The program's one logging category. Quiet unless asked for, as Qt's debug level is:
// QT_LOGGING_RULES="horatell.debug=true" shows every fallback the program takes silently
// (no soundfont, a song it refused, no sound device, no mixer, a sound it could not
// decode).
Q_DECLARE_LOGGING_CATEGORY(horatellLog)
