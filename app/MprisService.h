// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace horatell::app {

class MusicPanel;
class MprisService;

// org.mpris.MediaPlayer2: the program as a whole. Quit and Raise are asked of the window
// through the service's signals.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    MprisRootAdaptor(MprisService& service, QObject* object);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    // The window's exit, once the call has been answered.
    void Quit();
    // Shows the window, above the others, active.
    void Raise();

private:
    MprisService& service_;
};

// org.mpris.MediaPlayer2.Player: the music panel. Every method acts on the panel, which
// alone drives the engine; the properties read it.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MprisPlayerAdaptor(MprisService& service, QObject* object);

    QString playbackStatus() const;
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const { return 1.0; }
    qlonglong position() const;
    // The playlist goes round: there is always a next and a previous song.
    bool canGoNext() const { return true; }
    bool canGoPrevious() const { return true; }
    bool canPlay() const { return true; }
    bool canPause() const { return true; }
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // No seeking and no other files: these do nothing.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    // The position jumped: the song started again from its beginning.
    void Seeked(qlonglong position);

private:
    MprisService& service_;
};

// The music panel as a media player on the session bus (MPRIS), for media keys, desktop
// applets and playerctl. While the panel is open the program holds the bus name
// org.mpris.MediaPlayer2.horatell, with the two interfaces on /org/mpris/MediaPlayer2;
// when it closes the name is released. Every change of the playback status or the song
// is sent as PropertiesChanged. The session bus is reached the first time the panel
// opens; without one there is no MPRIS, one debug line says so, and nothing else
// changes. No call waits on the bus: the name is asked for and given back without
// waiting for the answer.
class MprisService : public QObject {
    Q_OBJECT
public:
    static const QString ServiceName;
    static const QString ObjectPath;
    static const QString RootInterface;
    static const QString PlayerInterface;

    explicit MprisService(MusicPanel& panel, QObject* parent = nullptr);
    ~MprisService() override;

    MusicPanel& panel() const { return panel_; }
    // The two interfaces, as the bus calls them (tests call them directly).
    MprisRootAdaptor& root() const { return *root_; }
    MprisPlayerAdaptor& player() const { return *player_; }
    // Whether the object is on the bus now (the panel open and a bus there).
    bool isOnBus() const { return registered_; }

    // The panel's state as MPRIS tells it.
    QString playbackStatus() const;
    QVariantMap metadata() const;

signals:
    void quitRequested();
    void raiseRequested();
    // Each PropertiesChanged, also sent on the bus while the object is there.
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed);

private:
    void panelOpenChanged(bool open);
    void enterBus();
    void leaveBus();
    // Tells what changed since last told (the status, the song).
    void publishChanges();
    void songStarted();

    MusicPanel& panel_;
    // The object the adaptors sit on; what is registered at ObjectPath.
    QObject* object_;
    MprisRootAdaptor* root_;
    MprisPlayerAdaptor* player_;
    std::optional<QDBusConnection> bus_;  // set once the bus was tried
    bool registered_ = false;
    QString toldStatus_;
    QVariantMap toldMetadata_;
};

}  // namespace horatell::app
