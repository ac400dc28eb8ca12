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

namespace toolkit {

AutostartEntry::AutostartEntry(QString fileName, QString executable)
    : fileName_(std::move(fileName)), executable_(std::move(executable)) {}

QString AutostartEntry::path() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + fileName_;
}

bool AutostartEntry::exists() const {
    return QFileInfo(path()).isFile();
}

QString AutostartEntry::contentFor(const QString& executable) {
    // Exec takes a quoted argument: a backslash, a double quote, a backquote and a
    // dollar sign are escaped with a backslash, and a percent sign is doubled.
    QString quoted;
    for (const QChar character : executable) {
        if (character == u'"' || character == u'`' || character == u'$' || character == u'\\') {
            quoted += u'\\';
        } else if (character == u'%') {
            quoted += u'%';
        }
        quoted += character;
    }
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Horatell\n"
               "Comment=A desk clock with quarter-hour chimes, a speaking clock and a music "
               "player\n"
               "Exec=\"%1\"\n"
               "Icon=horatell\n"
               "Terminal=false\n"
               "Categories=Utility;Clock;\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(quoted);
}

bool AutostartEntry::setEnabled(bool enabled) const {
    const QString file = path();
    if (!enabled) {
        if (!QFileInfo(file).isFile()) {
            return !QFileInfo::exists(file);  // nothing there, or something that is no entry
        }
        return QFile::remove(file);
    }
    if (!QDir().mkpath(QFileInfo(file).path())) {
        qCDebug(horatellLog) << "cannot make the autostart folder for" << file;
        return false;
    }
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCDebug(horatellLog) << "cannot write the autostart entry" << file;
        return false;
    }
    entry.write(contentFor(executable_).toUtf8());
    return entry.commit();
}

}  // namespace toolkit
