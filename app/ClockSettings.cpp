// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClockSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "Logging.h"

namespace horatell::app {

namespace {

const QString Chimes = QStringLiteral("chimes");
const QString SpeakTheTime = QStringLiteral("speakTheTime");
const QString QuietAtNight = QStringLiteral("quietAtNight");
const QString KeepAbove = QStringLiteral("keepAbove");

// Only a plain true or false counts; anything else keeps the default.
bool flag(const QSettings& file, const QString& key, bool fallback) {
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

}  // namespace

SettingsStore::SettingsStore()
    : SettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/horatell/Horatell.conf")) {}

SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}

ClockSettings SettingsStore::load() const {
    ClockSettings settings;
    if (!QFileInfo(path_).isFile()) {
        return settings;
    }
    QSettings file(path_, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCDebug(horatellDesktopLog) << "settings file unreadable, using the defaults:" << path_;
        return settings;
    }
    settings.chimes = flag(file, Chimes, settings.chimes);
    settings.speakTheTime = flag(file, SpeakTheTime, settings.speakTheTime);
    settings.quietAtNight = flag(file, QuietAtNight, settings.quietAtNight);
    settings.keepAbove = flag(file, KeepAbove, settings.keepAbove);
    return settings;
}

bool SettingsStore::save(const ClockSettings& settings) const {
    // Writing replaces the whole file, a garbled one too.
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(Chimes, settings.chimes);
    file.setValue(SpeakTheTime, settings.speakTheTime);
    file.setValue(QuietAtNight, settings.quietAtNight);
    file.setValue(KeepAbove, settings.keepAbove);
    file.sync();
    if (file.status() == QSettings::AccessError) {
        qCWarning(horatellDesktopLog)
            << "settings not saved, the menu's choices last until the program ends:" << path_;
        return false;
    }
    return true;
}

}  // namespace horatell::app
