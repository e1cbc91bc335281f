#pragma once

#include "playback/video/adaptive_video_controller.h"

#include <QPointer>
#include <memory>

#include "gst_network_player.h"

class GstFrameFeed;

// The controller that plays through the operating system's own media framework, GStreamer. It
// owns at most one network player at a time: each open disposes the previous one and creates a
// new one with the stream headers. Its picture is drawn by VideoItem from videoFrames(). It
// cannot amplify: extra volume is refused when switched on.
class PlatformVideoController : public AdaptiveVideoController
{
    Q_OBJECT

public:
    struct Options
    {
        std::chrono::milliseconds readyLimit{20000};
        // How long a seek may take before its answer is simply the position then.
        std::chrono::milliseconds seekLimit{12000};
        // GStreamer's choice when empty; tests and benchmarks use "fakesink".
        QByteArray audioSink;
    };

    explicit PlatformVideoController(QObject *parent = nullptr);
    explicit PlatformVideoController(Options options, QObject *parent = nullptr);
    ~PlatformVideoController() override;

    QCoro::Task<> open(QUrl url, StreamHeaders headers, bool autoplay) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<std::chrono::milliseconds> seekTo(std::chrono::milliseconds target) override;
    QCoro::Task<> setSpeed(double rate) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setExtraVolume(bool on) override;
    void dispose() override;

    std::chrono::milliseconds position() const override;
    std::chrono::milliseconds duration() const override;
    bool isPlaying() const override;
    double speed() const override { return m_speed; }
    double volume() const override { return m_volume; }
    bool extraVolume() const override { return false; }
    bool supportsExtraVolume() const override { return false; }
    VideoFrameFeed *videoFrames() const override;

private:
    void ensureUsable() const;
    GstNetworkPlayer &currentPlayer() const;
    void releasePlayer();
    void onPlayerValue(const GstNetworkPlayer::Value &value);
    void setSpeedField(double speed);

    Options m_options;
    QString m_startFailure;
    std::unique_ptr<GstFrameFeed> m_frames;
    QPointer<GstNetworkPlayer> m_player;
    std::chrono::milliseconds m_duration{0};

    double m_speed = 1.0;
    double m_volume = 100.0;
};
