// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The program's logging categories, one for each area. Expected fallbacks (no soundfont,
// a song refused, no sound device, no mixer, a sound that does not decode) are debug
// lines, quiet unless asked for with QT_LOGGING_RULES="horatell*.debug=true"; real
// failures are warnings and show by default.
Q_DECLARE_LOGGING_CATEGORY(horatellLog)         // horatell: start-up and the window
Q_DECLARE_LOGGING_CATEGORY(horatellSoundLog)    // horatell.sound: chimes, speech, clicks
Q_DECLARE_LOGGING_CATEGORY(horatellPlayerLog)   // horatell.player: songs, the synthesizer
Q_DECLARE_LOGGING_CATEGORY(horatellVolumeLog)   // horatell.volume: the mixer
Q_DECLARE_LOGGING_CATEGORY(horatellDesktopLog)  // horatell.desktop: one copy, autostart, settings,
                                                // signals, drag, window hints, media controls
