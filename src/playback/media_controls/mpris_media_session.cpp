/*
 * Puts the player on the D-Bus session bus. The constructor opens the connection, exports the
 * adaptors on one object path and then claims a bus name. After that, publish() replaces the
 * stored state and sends just the properties that differ, while property reads arriving through
 * the adaptors are answered from that same stored state. Outgoing signals need a held name: a
 * session that got none still keeps its state up to date but sends nothing.
 */
#include "playback/media_controls/mpris_media_session.h"

#include "playback/media_controls/mpris_player_adaptor.h"
#include "playback/media_controls/mpris_root_adaptor.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMpris, "zxr.playback.mpris")

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kTrackPrefix[] = "/vn/ostrevan/zxrstudy/video/";
constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// The counter is shared by the whole process, giving "zxr-mpris-0", then "zxr-mpris-1". A repeated
// name would make connectToBus hand back the existing connection instead of a new one.
QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("zxr-mpris-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

MprisMediaSession::MprisMediaSession(QObject *parent)
    : MediaSession(parent), m_connectionName(nextConnectionName()),
      m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName))
{
    // Both adaptors become children of the session: ExportAdaptors looks for them there, and they
    // are freed with it.
    new MprisRootAdaptor(this);
    m_player = new MprisPlayerAdaptor(this);
    if (!m_bus.isConnected()) {
        qCWarning(lcMpris).noquote() << "MprisMediaSession: no session bus:" << m_bus.lastError().message();
        return;
    }
    // The object is registered before the name is claimed, so a client that sees the name appear
    // already finds the player behind it.
    if (!m_bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcMpris).noquote() << "MprisMediaSession: the player object could not be registered";
        return;
    }
    const QString base = QString::fromLatin1(kServiceBase);
    const QString instance = base + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    // The first name granted wins. A name held by another connection is refused, even one of this
    // same process, so a second session here gets the instance name while the first still lives.
    for (const QString &name : {base, instance}) {
        if (m_bus.registerService(name)) {
            m_serviceName = name;
            break;
        }
    }
    if (m_serviceName.isEmpty())
        qCWarning(lcMpris).noquote() << "MprisMediaSession: no bus name:" << m_bus.lastError().message();
}

MprisMediaSession::~MprisMediaSession()
{
    // Without a live connection nothing can be announced or unregistered; just the named
    // connection is let go.
    if (!m_bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return;
    }
    if (!m_serviceName.isEmpty()) {
        // Must come while m_serviceName is still set, or announce() would drop it. If the empty
        // state was already published, nothing is sent.
        publish(MediaSessionState{});
        // The bus handles a connection's messages in order: once this answer is back, the
        // Stopped announcement has left before the name goes.
        m_bus.interface()->isServiceRegistered(m_serviceName);
        m_bus.unregisterService(m_serviceName);
    }
    m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
    // m_bus still refers to the connection, so it closes once that member is destroyed.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QString MprisMediaSession::playbackStatus() const
{
    switch (m_state.status) {
    case MediaSessionState::Status::playing:
        return QStringLiteral("Playing");
    case MediaSessionState::Status::paused:
        return QStringLiteral("Paused");
    case MediaSessionState::Status::stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisMediaSession::metadata() const
{
    if (m_state.trackId.isEmpty())
        return {};
    QVariantMap map{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath())},
                    {QStringLiteral("xesam:title"), m_state.title}};
    if (!m_state.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), m_state.album);
    // MPRIS counts in microseconds: 90000 ms becomes 90000000. An unknown length is left out
    // rather than shown as zero.
    if (m_state.lengthMs > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(m_state.lengthMs) * 1000);
    return map;
}

QDBusObjectPath MprisMediaSession::trackPathFor(const QString &trackId)
{
    // MPRIS reserves this path for "no current track".
    if (trackId.isEmpty())
        return QDBusObjectPath(QString::fromLatin1(kNoTrack));
    // Letters and digits stay; every other byte becomes "_" and two hex digits, so "_" itself
    // is escaped too and no two ids share a path.
    QString path = QString::fromLatin1(kTrackPrefix);
    // Example: "a-b_1" becomes "a_2db_5f1" after the prefix.
    for (const char byte : trackId.toUtf8()) {
        // Plain char may be signed; without the cast a byte such as 0xc3 would widen to ffffffc3
        // instead of two digits.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            path += QLatin1Char(char(c));
        else
            path += QStringLiteral("_%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    }
    return QDBusObjectPath(path);
}

void MprisMediaSession::publish(const MediaSessionState &state)
{
    if (state == m_state)
        return;
    const MediaSessionState before = m_state;
    // Stored before the map is built, because playbackStatus() and metadata() read m_state.
    m_state = state;

    QVariantMap changed;
    if (before.status != state.status)
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    // Metadata is a single property, so a change in one of its parts sends the whole map again.
    if (before.trackId != state.trackId || before.title != state.title || before.album != state.album
        || before.lengthMs != state.lengthMs)
        changed.insert(QStringLiteral("Metadata"), metadata());
    if (before.rate != state.rate)
        changed.insert(QStringLiteral("Rate"), state.rate);
    if (before.volume != state.volume)
        changed.insert(QStringLiteral("Volume"), state.volume);
    if (before.canPlay != state.canPlay) {
        changed.insert(QStringLiteral("CanPlay"), state.canPlay);
        changed.insert(QStringLiteral("CanPause"), state.canPlay);
    }
    if (before.canSeek != state.canSeek)
        changed.insert(QStringLiteral("CanSeek"), state.canSeek);
    announce(changed);
}

void MprisMediaSession::seeked(qint64 positionMs)
{
    // The position is not stored here; later reads get it from the position source.
    if (m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QString::fromLatin1(kPlayerInterface),
                                                     QStringLiteral("Seeked"));
    signal << qlonglong(positionMs) * 1000;
    m_bus.send(signal);
}

void MprisMediaSession::announce(const QVariantMap &changed)
{
    if (changed.isEmpty() || m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QString::fromLatin1(kPropertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface whose properties changed, the new values, and the names of
    // properties changed without a value: none, since each value is sent along.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    m_bus.send(signal);
}
