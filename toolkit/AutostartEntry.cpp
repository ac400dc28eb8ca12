// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "Logging.h"

namespace horatell::toolkit {

AutostartEntry::AutostartEntry(QString fileName, QString executable)
    : fileName_(std::move(fileName)), executable_(std::move(executable)) {}

QString AutostartEntry::path() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + fileName_;
}

bool AutostartEntry::exists() const {
    return QFileInfo(path()).isFile();
}

std::optional<QString> AutostartEntry::contentFor(const QString& executable) {
    // Two layers of escaping. The Exec value is first read as a string (\\ \s \n \t \r),
    // then split into arguments: a path with reserved characters goes in double quotes,
    // with " ` $ and \ escaped by a backslash there, and that backslash is itself written
    // doubled for the string layer (so \ in the path is four in the file). A field code's
    // percent sign is the other layer's business: a literal one is %%.
    QString argument;
    for (const QChar character : executable) {
        const char16_t code = character.unicode();
        if (code == u'\t') {
            argument += QStringLiteral("\\t");
        } else if (code == u'\r') {
            argument += QStringLiteral("\\r");
        } else if (code < 0x20 || code == 0x7f) {
            return std::nullopt;  // a newline would end the key and start another
        } else if (code == u'\\') {
            argument += QStringLiteral("\\\\\\\\");
        } else if (code == u'"' || code == u'`' || code == u'$') {
            argument += QStringLiteral("\\\\") + character;
        } else if (code == u'%') {
            argument += QStringLiteral("%%");
        } else {
            argument += character;
        }
    }
    // GLib looks the program up before it expands %% (and refuses the entry when the
    // unexpanded name is not found); env is always found and receives the path expanded.
    const QString exec = executable.contains(u'%') ? QStringLiteral("env \"%1\"").arg(argument)
                                                   : QStringLiteral("\"%1\"").arg(argument);
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Horatell\n"
               "Comment=A desk clock with quarter-hour chimes, a speaking clock and a music "
               "player\n"
               "Exec=%1\n"
               "Icon=horatell\n"
               "Terminal=false\n"
               "Categories=Utility;Clock;\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

bool AutostartEntry::setEnabled(bool enabled) const {
    const QString file = path();
    if (!enabled) {
        if (!QFileInfo(file).isFile()) {
            return !QFileInfo::exists(file);  // nothing there, or something that is no entry
        }
        if (!QFile::remove(file)) {
            qCWarning(horatellDesktopLog) << "cannot remove the autostart entry" << file;
            return false;
        }
        return true;
    }
    const auto content = contentFor(executable_);
    if (!content) {
        qCWarning(horatellDesktopLog) << "no autostart entry can start" << executable_
                                      << "- a control character in its path cannot be written "
                                         "into one; the clock will not start with the session";
        return false;
    }
    if (!QDir().mkpath(QFileInfo(file).path())) {
        qCWarning(horatellDesktopLog) << "cannot make the autostart folder for" << file;
        return false;
    }
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(horatellDesktopLog) << "cannot write the autostart entry" << file;
        return false;
    }
    entry.write(content->toUtf8());
    if (!entry.commit()) {
        qCWarning(horatellDesktopLog) << "cannot write the autostart entry" << file;
        return false;
    }
    return true;
}

}  // namespace horatell::toolkit
