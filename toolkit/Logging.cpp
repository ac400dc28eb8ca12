// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Logging.h"

// Each category shows info and above by default, so debug lines stay off until logging rules
// enable them.
Q_LOGGING_CATEGORY(horatellLog, "horatell", QtInfoMsg)
Q_LOGGING_CATEGORY(horatellSoundLog, "horatell.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(horatellPlayerLog, "horatell.player", QtInfoMsg)
Q_LOGGING_CATEGORY(horatellVolumeLog, "horatell.volume", QtInfoMsg)
Q_LOGGING_CATEGORY(horatellDesktopLog, "horatell.desktop", QtInfoMsg)
