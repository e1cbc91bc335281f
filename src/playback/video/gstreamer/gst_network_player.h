#pragma once

// GStreamer before Qt: glib names a member "signals".
#include <gst/gst.h>

#include "playback/video/condition_wait.h"
#include "playback/video/stream_headers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>

class GstFrameFeed;

// One network stream played through GStreamer's playbin: the platform video player object that
// PlatformVideoController creates per open and disposes when the next open or dispose comes.
// Every HTTP request of the stream carries the headers given here. Bus messages are handed to
// the UI thread; every change is published as one value (position, duration, playing flag and,
// when there is one, the error description) through valueChanged.
class GstNetworkPlayer : public QObject
{
    Q_OBJECT

public:
    struct Value
    {
        std::chrono::milliseconds position{0};
        std::chrono::milliseconds duration{0};
        bool playing = false;
        QString errorDescription;
    };

    struct Options
    {
        // Audio sink element; GStreamer's choice when empty. Tests use "fakesink".
        QByteArray audioSink;
        // How often the position is read while playing.
        std::chrono::milliseconds positionInterval{100};
    };

    GstNetworkPlayer(const QUrl &url, const StreamHeaders &headers, GstFrameFeed *frames, Options options,
                     QObject *parent = nullptr);
    ~GstNetworkPlayer() override;

    // Prerolls the stream until its duration is known. Fails with the player's error, with a
    // time-out after limit, or with a state error when disposed meanwhile.
    QCoro::Task<> initialize(std::chrono::milliseconds limit);
    void play();
    void pause();
    // Starts a seek; false when the pipeline refused it.
    bool seek(std::chrono::milliseconds target);
    // Resolves once the pipeline has finished the seek (or after limit) with the position then;
    // no check that it is near the target.
    QCoro::Task<std::chrono::milliseconds> seekTo(std::chrono::milliseconds target, std::chrono::milliseconds limit);
    void setRate(double rate);
    // Linear gain, 1.0 is the stream's own level.
    void setVolume(double gain);
    // Stops the pipeline and frees it; the player publishes nothing afterwards.
    void dispose();

    Value value() const { return m_value; }

signals:
    void valueChanged(const GstNetworkPlayer::Value &value);

private:
    static GstBusSyncReply onBusMessage(GstBus *bus, GstMessage *message, gpointer player);
    void handleMessage(GstMessage *message, int seekGeneration);
    void handleError(GstMessage *message);
    bool videoSinkAtEnd() const;
    void readPosition();
    void readDuration();
    void setPlaying(bool playing);
    void publish(const QString &error = {});
    // Waits with the wait listed for dispose(); aborted when disposed (or deleted) meanwhile.
    QCoro::Task<ConditionWait::Outcome> awaitTracked(ConditionWait &wait);

    GstElement *m_pipeline = nullptr;
    GstElement *m_videoSink = nullptr; // the frame feed's appsink, held to read its end flag
    GstFrameFeed *m_frames;
    Options m_options;
    QTimer m_positionTimer;
    Value m_value;
    QString m_failure; // the first error, which ends initialize()
    QList<ConditionWait *> m_waits; // aborted by dispose()
    int m_seeksPending = 0;
    // Counts seeks; a message remembers the count when it was posted, so an end of stream that
    // was on its way before a seek does not end the playback that the seek started.
    std::atomic<int> m_seekGeneration{0};
    double m_rate = 1.0;
    bool m_prerolled = false;
    bool m_ended = false;
    bool m_wantPlaying = false; // play() asked for, not yet pause()
};
