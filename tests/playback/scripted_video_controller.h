/*
 * Plays the part of a video backend in memory: each command is written to a text log, changes the
 * public state fields and emits the matching signals where there are any. A test sets the delay
 * and failure flags before a command and reads the log, the state and the seek counters
 * afterwards. Commands finish without suspending, except a seek with a positive delay. Playing
 * also reports a later position through a timer, so that report needs a running event loop.
 */
#pragma once

// An in-memory controller whose answers the test chooses: seeks that fail or take a while,
// volume changes that fail. The real libmpv controller cannot be made to fail on demand.
#include "playback/video/adaptive_video_controller.h"
#include "playback/video/video_controller_error.h"

#include <QCoroTimer>
#include <QStringList>
#include <QTimer>

// No Q_OBJECT: it adds no signals, and the base's meta-object serves qobject_cast.
class ScriptedVideoController : public AdaptiveVideoController
{
public:
    using ms = std::chrono::milliseconds;

    // Commands are logged before they can fail, so refused ones appear too. Tests compare the
    // exact text, such as "seek 1000".
    QStringList calls;
    ms seekDelay{0};
    bool failSeeks = false;
    bool failVolume = false;
    bool failExtra = false;
    bool advanceOnPlay = true; // playing moves the position 100 ms past where it is
    int seeksInFlight = 0;
    // The highest number of seeks that were waiting at once. It stays at 1 when the caller runs
    // its seeks one after another.
    int maxSeeksInFlight = 0;

    ms positionValue{0};
    ms durationValue{100000};
    bool playingValue = false;
    bool readyValue = true;
    double speedValue = 1.0;
    double volumeValue = 100.0;
    bool extraValue = false;
    bool disposedValue = false;

    void report(ms position)
    {
        // The value is stored before the signal, so a slot that calls position() already sees the
        // new one.
        positionValue = position;
        emit positionChanged(position.count());
    }

    QCoro::Task<> open(QUrl url, StreamHeaders, bool autoplay) override
    {
        // The autoplay flag is only logged: opening neither starts playback nor moves the
        // position.
        calls << QStringLiteral("open %1 %2").arg(url.toString()).arg(autoplay);
        readyValue = true;
        if (speedValue != 1.0) {
            speedValue = 1.0; // every open plays at normal speed, as the real backends do
            emit speedChanged(1.0);
        }
        co_return;
    }
    QCoro::Task<> play() override
    {
        calls << QStringLiteral("play");
        playingValue = true;
        emit playingChanged(true);
        if (advanceOnPlay) {
            // The target is fixed at the time of the call, so playing from 5000 reports 5100. With
            // `this` as the timer's context, the report is dropped if the controller is destroyed
            // first.
            const ms next = positionValue + ms(100);
            QTimer::singleShot(1, this, [this, next] { report(next); });
        }
        co_return;
    }
    QCoro::Task<> pause() override
    {
        calls << QStringLiteral("pause");
        playingValue = false;
        emit playingChanged(false);
        co_return;
    }
    QCoro::Task<> stop() override
    {
        calls << QStringLiteral("stop");
        co_return;
    }
    QCoro::Task<ms> seekTo(ms target) override
    {
        calls << QStringLiteral("seek %1").arg(target.count());
        ++seeksInFlight;
        maxSeeksInFlight = std::max(maxSeeksInFlight, seeksInFlight);
        // With no delay the seek returns or throws within the call itself, which lets a test cover
        // a failure before any suspension.
        if (seekDelay.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(seekDelay);
            co_await timer;
        }
        // The count drops before the failure check, so a failed seek does not stay counted as in
        // flight.
        --seeksInFlight;
        // The flag is read after the delay, so changing it affects a seek that is already waiting.
        // A failed seek leaves the position as it was.
        if (failSeeks)
            throw VideoTimeoutError(QStringLiteral("Video did not reach the target."));
        report(target);
        co_return target;
    }
    QCoro::Task<> setSpeed(double rate) override
    {
        calls << QStringLiteral("speed %1").arg(rate);
        if (rate != speedValue) {
            speedValue = rate;
            emit speedChanged(rate);
        }
        co_return;
    }
    QCoro::Task<> setVolume(double volume) override
    {
        calls << QStringLiteral("volume %1").arg(volume);
        // The range test is negated so that NaN is refused as well. Both ends, 0 and 100, are
        // accepted, and a refusal keeps the old volume.
        if (failVolume || !(volume >= 0.0 && volume <= 100.0))
            throw VideoRangeError(QStringLiteral("volume"), QStringLiteral("Must be between 0.0 and 100.0."));
        volumeValue = volume;
        co_return;
    }
    QCoro::Task<> setExtraVolume(bool on) override
    {
        calls << QStringLiteral("extra %1").arg(on);
        if (failExtra)
            throw VideoStateError(QStringLiteral("libmpv refused"));
        extraValue = on;
        co_return;
    }
    void dispose() override
    {
        // A repeated call adds no second log entry and emits no second signal.
        if (disposedValue)
            return;
        calls << QStringLiteral("dispose");
        disposedValue = true;
        emit disposedChanged();
    }

    ms position() const override { return positionValue; }
    ms duration() const override { return durationValue; }
    bool isPlaying() const override { return playingValue; }
    // Disposal overrides `readyValue`, so a later open cannot make the controller ready again.
    bool isReady() const override { return readyValue && !disposedValue; }
    double speed() const override { return speedValue; }
    double volume() const override { return volumeValue; }
    bool extraVolume() const override { return extraValue; }
    bool supportsExtraVolume() const override { return true; }
    bool isDisposed() const override { return disposedValue; }
};
