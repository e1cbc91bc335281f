/*
 * Exposes the player to D-Bus clients without keeping state of its own: reads are answered from
 * the session, and writes and commands are emitted as the session's signals. Writing Rate or
 * Volume therefore changes nothing here; the getter shows the new value once a state holding it
 * has been published.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MprisMediaSession;

// org.mpris.MediaPlayer2.Player over the session's state. Commands become the session's
// requests; the player page decides what they do (seeks go through the course's seek policy).
// Times on this interface are microseconds.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    // The session is also the parent and owns the adaptor, so m_session stays valid.
    explicit MprisPlayerAdaptor(MprisMediaSession *session);

    QString playbackStatus() const;
    double rate() const;
    void setRate(double rate);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    // Asked live from the session's position source, not from the published state; 0 without a
    // video.
    qlonglong position() const;
    double minimumRate() const;
    double maximumRate() const;
    bool canGoNext() const { return false; }
    bool canGoPrevious() const { return false; }
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public slots:
    void Next() {}
    void Previous() {}
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // Division to milliseconds drops the fraction toward zero: -1500999 becomes -1500.
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position);
    void OpenUri(const QString &) {}

signals:
    // Relaying is off; the session builds this message itself.
    void Seeked(qlonglong Position);

private:
    MprisMediaSession *m_session;
};
