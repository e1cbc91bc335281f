#pragma once

#include "playback/media_controls/media_session_state.h"

#include <QObject>

#include <functional>

// The desktop's media controls as the player sees them: it shows a state, tells of jumps in the
// position, and hears the student's commands from the keyboard's media keys, the panel or the
// lock screen. One implementation per platform (MPRIS on Linux); the player page knows only this.
class MediaSession : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows `state`; the platform announces what changed.
    virtual void publish(const MediaSessionState &state) = 0;
    // Playback jumped to `positionMs` (a seek, not the clock running on).
    virtual void seeked(qint64 positionMs) = 0;

    // Where playback is now, asked whenever the desktop reads it (positions are not announced).
    void setPositionSource(std::function<qint64()> source) { m_position = std::move(source); }
    qint64 currentPositionMs() const { return m_position ? m_position() : 0; }

signals:
    void playRequested();
    void pauseRequested();
    void playPauseRequested();
    void stopRequested();
    // A jump by `offsetMs` from the current position (negative: back).
    void seekByRequested(qint64 offsetMs);
    // A jump to `positionMs` of the video `trackId` (ignored for any other video).
    void setPositionRequested(const QString &trackId, qint64 positionMs);
    void rateRequested(double rate);
    void volumeRequested(double volume);
    // Bring the player's window to the front.
    void raiseRequested();

private:
    std::function<qint64()> m_position;
};

// This platform's session, or null where the desktop has no media controls to reach.
MediaSession *createPlatformMediaSession(QObject *parent = nullptr);
