#pragma once

#include "playback/video/adaptive_video_controller.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

struct mpv_handle;
class ConditionWait;
class MpvCore;
class MediaRelay;

// The controller that plays through libmpv. It observes the few properties it needs, caches
// them and re-emits them on the UI thread when libmpv wakes it up; setters write to libmpv and
// read back where the value matters (volume), so libmpv stays the one source of truth.
class LibmpvVideoController : public AdaptiveVideoController
{
    Q_OBJECT

public:
    struct Options
    {
        double extraVolumeMultiplier = 3.0;
        std::chrono::milliseconds readyLimit{20000};
        std::chrono::milliseconds seekLimit{12000};
        // "libmpv" draws through a VideoItem; tests and benchmarks use "null".
        QByteArray videoOutput = "libmpv";
        QByteArray audioOutput; // libmpv's choice when empty
    };

    // The app's options: the configured extra-volume multiplier, the standard limits.
    static Options configuredOptions();

    explicit LibmpvVideoController(QObject *parent = nullptr);
    explicit LibmpvVideoController(Options options, QObject *parent = nullptr);
    ~LibmpvVideoController() override;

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
    bool extraVolume() const override { return m_extraVolume; }
    // Only a player that really runs on libmpv can amplify.
    bool supportsExtraVolume() const override { return m_runsOnLibmpv; }

    // The core the video item draws from; empty when disposed or libmpv could not start.
    std::shared_ptr<MpvCore> core() const { return m_core; }
    // The volume-max last read back from libmpv (0 before the first volume application).
    double volumeMax() const { return m_volumeMax; }

signals:
    // libmpv ended the file an open is waiting for with an error.
    void loadFailed();

private:
    static void wakeUp(void *context);
    void ensureUsable() const;
    mpv_handle *handle() const;
    void drainEvents();
    void handlePropertyChange(quint64 id, const void *event);
    void handleLogMessage(const void *event);
    void applyVolume(double base, bool extra);
    // Both waits of an open share one limit; either time-out is the first-frame time-out.
    QCoro::Task<> waitForRenderContext(std::chrono::milliseconds wait);
    QCoro::Task<> waitForDuration(std::chrono::milliseconds wait);
    [[noreturn]] void throwFirstFrameTimeout() const;
    // Waits with the wait listed for dispose(); true when it timed out.
    QCoro::Task<bool> awaitTracked(ConditionWait &wait);

    Options m_options;
    std::unique_ptr<MediaRelay> m_relay; // outlives the core, which may still be fetching
    std::shared_ptr<MpvCore> m_core;
    bool m_runsOnLibmpv = false;
    QString m_startFailure;
    std::atomic_bool m_drainQueued = false;
    QList<ConditionWait *> m_waits;

    double m_speed = 1.0;
    double m_volume = 100.0;
    bool m_extraVolume = false;
    double m_volumeMax = 0.0;

    // Cached observations.
    bool m_loadPending = false;
    // Why libmpv gave up loading the file an open is waiting for ("" while it has not).
    QString m_loadFailure;
    bool m_seeking = false;
    bool m_seekStarted = false; // libmpv reported the start of the pending seek
    double m_durationSeconds = 0.0;
    double m_positionSeconds = 0.0;
    bool m_paused = false;
    bool m_idle = true;
    bool m_playing = false;
};
