// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClockSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "Logging.h"

namespace horatell::app {

namespace {

// The keys each setting is stored under, shared by load() and save(), so a value is read back
// under the same name it was written with; a key missing from the file simply keeps its default.
const QString Chimes = QStringLiteral("chimes");
const QString SpeakTheTime = QStringLiteral("speakTheTime");
const QString QuietAtNight = QStringLiteral("quietAtNight");
const QString KeepAbove = QStringLiteral("keepAbove");
const QString Quarters = QStringLiteral("quarters");
const QString QuietFrom = QStringLiteral("quietFrom");
const QString QuietUntil = QStringLiteral("quietUntil");
const QString QuietAtWeekends = QStringLiteral("quietAtWeekends");
const QString VoiceKey = QStringLiteral("voice");
const QString ClockVolume = QStringLiteral("clockVolume");

// The words each choice is written as.
template <class Choice>
struct Word {
    // One table row pairing an enumerator with the lower-case word stored in the file; choice()
    // reads the table from word to value and wordOf() from value to word.
    Choice choice;
    QLatin1String text;
};
// The first row also serves as what wordOf() writes for a value not in the table, so this order
// matters.
const Word<sound::QuarterAction> QuarterWords[] = {
    {sound::QuarterAction::Strike, QLatin1String("strike")},
    {sound::QuarterAction::Say, QLatin1String("say")},
    {sound::QuarterAction::Both, QLatin1String("both")},
};
const Word<Voice> VoiceWords[] = {
    {Voice::Recordings, QLatin1String("recordings")},
    {Voice::Desktop, QLatin1String("desktop")},
};

// Only a plain true or false counts; anything else keeps the default.
bool flag(const QSettings& file, const QString& key, bool fallback) {
    // The text is trimmed and lowered first, so " TRUE " reads as true, while "1", "yes" or an
    // empty value keep the fallback; QSettings writes a bool as true or false, which this reads
    // back.
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

// Looks the trimmed, lowered text up in the table and returns the first matching row, so "Both"
// gives Both; an empty, missing or unknown word gives the fallback.
template <class Choice, std::size_t N>
Choice choice(const QSettings& file, const QString& key, const Word<Choice> (&words)[N],
              Choice fallback) {
    const QString text = file.value(key).toString().trimmed().toLower();
    for (const auto& word : words) {
        if (text == word.text) {
            return word.choice;
        }
    }
    return fallback;
}

// The reverse of choice(): the first row holding the value gives its word, and a value absent from
// the table is written as the first row's word.
template <class Choice, std::size_t N>
QString wordOf(Choice value, const Word<Choice> (&words)[N]) {
    for (const auto& word : words) {
        if (word.choice == value) {
            return word.text;
        }
    }
    return words[0].text;
}

// "HH:MM" (the hour may have one digit); anything else keeps the default.
toolkit::ClockTime timeOfDay(const QSettings& file, const QString& key,
                             toolkit::ClockTime fallback) {
    // Static, so the pattern is built once; it takes "7:05" and "07:05" but not "7:5", "07:05:00"
    // or a sign.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(file.value(key).toString().trimmed());
    if (!match.hasMatch()) {
        return fallback;
    }
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // The pattern lets through any two digits, so the range is checked here: "24:00" and "12:60"
    // keep the fallback, and the seconds are always zero.
    if (hour > 23 || minute > 59) {
        return fallback;
    }
    return {hour, minute, 0};
}

// Both parts padded to two digits, so {7, 5} becomes "07:05", a form timeOfDay() accepts when the
// file is read again.
QString textOf(toolkit::ClockTime time) {
    return QStringLiteral("%1:%2")
        .arg(time.hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute, 2, 10, QLatin1Char('0'));
}

// A whole number 0..100; anything else keeps the default.
int percent(const QSettings& file, const QString& key, int fallback) {
    // toInt() fails on "", "50.5" or "abc", and "150" or "-1" are out of range; each of these
    // keeps the fallback.
    bool number = false;
    const int value = file.value(key).toString().trimmed().toInt(&number);
    return number && value >= 0 && value <= 100 ? value : fallback;
}

}  // namespace

// The file lies in Qt's generic configuration folder, which on Linux follows XDG_CONFIG_HOME and
// otherwise ~/.config.
SettingsStore::SettingsStore()
    : SettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/horatell/Horatell.conf")) {}

SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}

ClockSettings SettingsStore::load() const {
    ClockSettings settings;
    // A missing path returns the defaults without opening QSettings, so a read alone creates no
    // file.
    if (!QFileInfo(path_).isFile()) {
        return settings;
    }
    QSettings file(path_, QSettings::IniFormat);
    // Any error status here, unreadable or malformed, gives up on the whole file and returns every
    // default.
    if (file.status() != QSettings::NoError) {
        qCDebug(horatellDesktopLog) << "settings file unreadable, using the defaults:" << path_;
        return settings;
    }
    // Each read passes the current default as its fallback, so a bad value costs only that one
    // setting while the others are still read.
    settings.chimes = flag(file, Chimes, settings.chimes);
    settings.speakTheTime = flag(file, SpeakTheTime, settings.speakTheTime);
    settings.quietAtNight = flag(file, QuietAtNight, settings.quietAtNight);
    settings.keepAbove = flag(file, KeepAbove, settings.keepAbove);
    settings.quarters = choice(file, Quarters, QuarterWords, settings.quarters);
    settings.quietHours.from = timeOfDay(file, QuietFrom, settings.quietHours.from);
    settings.quietHours.until = timeOfDay(file, QuietUntil, settings.quietHours.until);
    settings.quietHours.weekends = flag(file, QuietAtWeekends, settings.quietHours.weekends);
    settings.voice = choice(file, VoiceKey, VoiceWords, settings.voice);
    settings.clockVolume = percent(file, ClockVolume, settings.clockVolume);
    return settings;
}

bool SettingsStore::save(const ClockSettings& settings) const {
    // Writing replaces the whole file, a garbled one too.
    QSettings file(path_, QSettings::IniFormat);
    // The bools go in as bools, which QSettings stores as true or false, the only words flag()
    // accepts.
    file.setValue(Chimes, settings.chimes);
    file.setValue(SpeakTheTime, settings.speakTheTime);
    file.setValue(QuietAtNight, settings.quietAtNight);
    file.setValue(KeepAbove, settings.keepAbove);
    file.setValue(Quarters, wordOf(settings.quarters, QuarterWords));
    file.setValue(QuietFrom, textOf(settings.quietHours.from));
    file.setValue(QuietUntil, textOf(settings.quietHours.until));
    file.setValue(QuietAtWeekends, settings.quietHours.weekends);
    file.setValue(VoiceKey, wordOf(settings.voice, VoiceWords));
    file.setValue(ClockVolume, settings.clockVolume);
    // sync() writes now rather than when the object is destroyed, so the status checked next
    // reflects the write; only an access error counts as failure.
    file.sync();
    if (file.status() == QSettings::AccessError) {
        qCWarning(horatellDesktopLog)
            << "settings not saved, the menu's choices last until the program ends:" << path_;
        return false;
    }
    return true;
}

}  // namespace horatell::app
