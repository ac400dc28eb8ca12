// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MprisService.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

#include "Logging.h"
#include "MusicPanel.h"

namespace horatell::app {

// The bus name this program asks for while the music panel is open.
const QString MprisService::ServiceName = QStringLiteral("org.mpris.MediaPlayer2.horatell");
const QString MprisService::ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString MprisService::RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString MprisService::PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

namespace {

// The bus daemon itself, which receives RequestName and ReleaseName.
const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// RequestName's flag and answers, as D-Bus defines them.
constexpr uint DoNotQueue = 4;
// RequestName answers: 1 means the name is now ours, and 4 means it already was. Any other answer
// means another program keeps the name.
constexpr uint PrimaryOwner = 1;
constexpr uint AlreadyOwner = 4;

}  // namespace

// ---- org.mpris.MediaPlayer2 ---------------------------------------------------------

MprisRootAdaptor::MprisRootAdaptor(MprisService& service, QObject* object)
    : QDBusAbstractAdaptor(object), service_(service) {}

QString MprisRootAdaptor::identity() const {
    return QStringLiteral("Horatell");
}

// MPRIS expects DesktopEntry to name the desktop file without its .desktop ending.
QString MprisRootAdaptor::desktopEntry() const {
    return QStringLiteral("io.github.horatell.Horatell");
}

// Queued with service_ as the context, so the reply goes out before quitRequested runs, and
// nothing runs if the service is destroyed first.
void MprisRootAdaptor::Quit() {
    // The caller has its answer before the window goes.
    QMetaObject::invokeMethod(
        &service_, [service = &service_] { emit service->quitRequested(); }, Qt::QueuedConnection);
}

// Emitted directly, so the window's reaction happens before the call returns.
void MprisRootAdaptor::Raise() {
    emit service_.raiseRequested();
}

// ---- org.mpris.MediaPlayer2.Player --------------------------------------------------

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service, QObject* object)
    : QDBusAbstractAdaptor(object), service_(service) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return service_.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return service_.metadata();
}

// A position in microseconds, the unit MPRIS uses.
qlonglong MprisPlayerAdaptor::position() const {
    return service_.panel().positionUs();
}

void MprisPlayerAdaptor::Next() {
    service_.panel().playNextSong();
}

void MprisPlayerAdaptor::Previous() {
    service_.panel().playPreviousSong();
}

void MprisPlayerAdaptor::Pause() {
    service_.panel().pause();
}

void MprisPlayerAdaptor::PlayPause() {
    service_.panel().playPause();
}

void MprisPlayerAdaptor::Stop() {
    service_.panel().stop();
}

void MprisPlayerAdaptor::Play() {
    service_.panel().play();
}

// CanSeek is false, so clients are told not to call these; any calls that arrive anyway are
// ignored.
void MprisPlayerAdaptor::Seek(qlonglong) {}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) {}

void MprisPlayerAdaptor::OpenUri(const QString&) {}

// ---- The service --------------------------------------------------------------------

MprisService::MprisService(MusicPanel& panel, QObject* parent)
    : QObject(parent), panel_(panel), object_(new QObject(this)) {
    // This separate child object carries the adaptors, so only their two interfaces are exported
    // at ObjectPath.
    object_->setObjectName(QStringLiteral("mprisObject"));
    root_ = new MprisRootAdaptor(*this, object_);
    player_ = new MprisPlayerAdaptor(*this, object_);
    // Opening and closing the panel is what puts the object on the bus and takes it off again.
    connect(&panel_, &MusicPanel::openChanged, this, &MprisService::panelOpenChanged);
    connect(&panel_, &MusicPanel::playbackStateChanged, this, &MprisService::publishChanges);
    connect(&panel_, &MusicPanel::songStarted, this, &MprisService::songStarted);
    // What a client reading now would see; changes are told from here on.
    toldStatus_ = playbackStatus();
    toldMetadata_ = metadata();
}

// Gives back the name and the path if they are still held; it does nothing when the panel never
// opened or has already closed.
MprisService::~MprisService() {
    leaveBus();
}

// Stopped, and any state not listed, both read as Stopped.
QString MprisService::playbackStatus() const {
    switch (panel_.playbackState()) {
        case MusicPanel::PlaybackState::Playing:
            return QStringLiteral("Playing");
        case MusicPanel::PlaybackState::Paused:
            return QStringLiteral("Paused");
        case MusicPanel::PlaybackState::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const {
    // One track id for each song of the playlist.
    const QString track =
        QStringLiteral("/io/github/horatell/Horatell/song%1").arg(panel_.songIndex() + 1);
    return {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track))},
        {QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(panel_.songLengthUs()))},
        {QStringLiteral("xesam:title"), panel_.songTitle()},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(panel_.songPath()).toString()},
    };
}

void MprisService::panelOpenChanged(bool open) {
    if (open) {
        enterBus();
    } else {
        leaveBus();
    }
}

void MprisService::enterBus() {
    // While the object is registered, repeated opens return here.
    if (registered_) {
        return;
    }
    // The session bus is looked up only once. A missing bus is logged that first time, and later
    // opens return silently at the next check.
    if (!bus_) {
        bus_ = QDBusConnection::sessionBus();
        if (!bus_->isConnected()) {
            qCDebug(horatellDesktopLog).noquote()
                << "no session bus, no media controls (MPRIS):" << bus_->lastError().message();
        }
    }
    if (!bus_->isConnected()) {
        return;
    }
    // Fails when something else is already exported at ObjectPath; registered_ then stays false,
    // so leaveBus does nothing.
    if (!bus_->registerObject(ObjectPath, object_, QDBusConnection::ExportAdaptors)) {
        qCDebug(horatellDesktopLog) << "no media controls (MPRIS): the object path is taken";
        return;
    }
    // Set before the name is granted. The object stays registered even if another program owns the
    // name, and leaveBus still releases and unregisters it.
    registered_ = true;
    QDBusMessage request = QDBusMessage::createMethodCall(BusService, BusPath, BusService,
                                                          QStringLiteral("RequestName"));
    // DoNotQueue makes the daemon refuse at once instead of queueing this connection behind the
    // current owner.
    request << ServiceName << DoNotQueue;
    // The watcher is a child of the service and deletes itself once the answer arrives; the answer
    // is only logged and nothing waits on it.
    auto* answer = new QDBusPendingCallWatcher(bus_->asyncCall(request), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            qCDebug(horatellDesktopLog).noquote()
                << "no media controls (MPRIS):" << reply.error().message();
        } else if (reply.value() != PrimaryOwner && reply.value() != AlreadyOwner) {
            qCDebug(horatellDesktopLog)
                << "no media controls (MPRIS):" << ServiceName << "belongs to another program";
        }
        call->deleteLater();
    });
}

// registered_ turns false first, so a second close or the destructor returns early.
void MprisService::leaveBus() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    QDBusMessage release = QDBusMessage::createMethodCall(BusService, BusPath, BusService,
                                                          QStringLiteral("ReleaseName"));
    release << ServiceName;
    // Sent without waiting for an answer; after that the object comes off the bus.
    bus_->send(release);
    bus_->unregisterObject(ObjectPath);
}

void MprisService::publishChanges() {
    // Only entries that differ from what was last told go in, so pausing the same song sends
    // PlaybackStatus alone.
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != toldStatus_) {
        changed.insert(QStringLiteral("PlaybackStatus"), status);
        toldStatus_ = status;
    }
    const QVariantMap song = metadata();
    if (song != toldMetadata_) {
        changed.insert(QStringLiteral("Metadata"), song);
        toldMetadata_ = song;
    }
    if (changed.isEmpty()) {
        return;
    }
    // Emitted even while off the bus, and the told values update either way, so the next
    // comparison starts from the current state.
    emit propertiesChanged(PlayerInterface, changed);
    if (registered_) {
        QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, PropertiesInterface,
                                                         QStringLiteral("PropertiesChanged"));
        // The empty list is the invalidated properties, so each changed value is sent in full.
        signal << PlayerInterface << changed << QStringList();
        bus_->send(signal);
    }
}

void MprisService::songStarted() {
    // The same song from its beginning again: the position jumped back.
    if (metadata() == toldMetadata_) {
        emit player_->Seeked(0);
    }
    publishChanges();
}

}  // namespace horatell::app
