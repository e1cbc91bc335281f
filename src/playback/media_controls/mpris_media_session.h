#pragma once

#include "playback/media_controls/media_session.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

// The media session of a Linux desktop: MPRIS 2 (org.mpris.MediaPlayer2 and its Player interface)
// on the session bus, which GNOME's and KDE's media keys, panels and lock screens speak. Each
// session has a connection of its own, so a page that opens while the last one is still closing
// does not collide with it; the bus name is "org.mpris.MediaPlayer2.zxrstudy", or with
// ".instance<pid>" when another copy of the app holds that. Destroying the session reports
// Stopped and then leaves the bus.
class MprisMediaSession : public MediaSession
{
    Q_OBJECT

public:
    static constexpr const char *kServiceBase = "org.mpris.MediaPlayer2.zxrstudy";
    static constexpr const char *kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *kPlayerInterface = "org.mpris.MediaPlayer2.Player";

    explicit MprisMediaSession(QObject *parent = nullptr);
    ~MprisMediaSession() override;

    // The bus name held, empty when the session is not on the bus.
    QString serviceName() const { return m_serviceName; }

    void publish(const MediaSessionState &state) override;
    void seeked(qint64 positionMs) override;

    const MediaSessionState &state() const { return m_state; }
    // The MPRIS form of the state.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    QDBusObjectPath trackPath() const { return trackPathFor(m_state.trackId); }

    // A D-Bus object path naming the video `trackId`: any id (letters, digits, punctuation) maps
    // to a valid path, and different ids to different paths.
    static QDBusObjectPath trackPathFor(const QString &trackId);

private:
    void announce(const QVariantMap &changed);

    QString m_connectionName;
    QDBusConnection m_bus;
    QString m_serviceName;
    MediaSessionState m_state;
    class MprisPlayerAdaptor *m_player = nullptr;
};
