#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <chrono>

#include "playback/video/stream_headers.h"

class VideoFrameFeed;

// The one interface through which the player screen drives video. Operations are coroutines on
// the UI thread; after dispose() every operation fails with a VideoStateError and touches nothing.
// The three event streams are the signals positionChanged, playingChanged and errorOccurred:
// broadcast, no replay, and silent once the controller is disposed.
class AdaptiveVideoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A video controller is created by the player screen.")
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool extraVolume READ extraVolume NOTIFY extraVolumeChanged)
    Q_PROPERTY(bool supportsExtraVolume READ supportsExtraVolume CONSTANT)
    Q_PROPERTY(bool disposed READ isDisposed NOTIFY disposedChanged)

public:
    explicit AdaptiveVideoController(QObject *parent = nullptr) : QObject(parent) {}

    virtual QCoro::Task<> open(QUrl url, StreamHeaders headers, bool autoplay) = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> stop() = 0;
    // Resolves with the position that confirmed the arrival.
    virtual QCoro::Task<std::chrono::milliseconds> seekTo(std::chrono::milliseconds target) = 0;
    virtual QCoro::Task<> setSpeed(double rate) = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<> setExtraVolume(bool on) = 0;
    // Idempotent; the streams end here.
    virtual void dispose() = 0;

    virtual std::chrono::milliseconds position() const = 0;
    virtual std::chrono::milliseconds duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isReady() const { return m_ready; }
    virtual double speed() const = 0;
    virtual double volume() const = 0;
    virtual bool extraVolume() const = 0;
    virtual bool supportsExtraVolume() const = 0;
    virtual bool isDisposed() const { return m_disposed; }
    // Frames for VideoItem when the backend hands over finished pictures; null when the item
    // draws through the backend's own renderer (libmpv) or the controller is disposed.
    virtual VideoFrameFeed *videoFrames() const { return nullptr; }

    qint64 positionMs() const { return position().count(); }
    qint64 durationMs() const { return duration().count(); }

signals:
    void positionChanged(qint64 positionMs);
    void playingChanged(bool playing);
    void errorOccurred(const QString &text);
    void durationChanged(qint64 durationMs);
    void readyChanged(bool ready);
    void speedChanged(double speed);
    void volumeChanged(double volume);
    void extraVolumeChanged(bool on);
    void disposedChanged();

protected:
    // Thrown by every operation once disposed.
    [[noreturn]] static void throwDisposed();
    void setReady(bool ready);
    // Errors reach the stream only while the controller lives.
    void publishError(const QString &text);
    // Marks the controller disposed and not ready; false when it already was.
    bool markDisposed();

private:
    bool m_disposed = false;
    bool m_ready = false;
};
