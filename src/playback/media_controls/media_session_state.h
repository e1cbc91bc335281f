#pragma once

#include <QString>

// What the desktop's media controls show of the open lesson video. A value: the session
// announces a new one only where it differs from the last.
struct MediaSessionState {
    enum class Status { stopped, playing, paused };

    Status status = Status::stopped;
    // The video's id; empty while no video is open, and then nothing else is shown either.
    QString trackId;
    QString title;
    QString album; // the course's name
    qint64 lengthMs = 0;
    // A stream is open: play and pause work.
    bool canPlay = false;
    // Follows the course's seek policy: false once the seeks of this load are used up.
    bool canSeek = false;
    double rate = 1.0;
    double volume = 1.0; // 0..1

    bool operator==(const MediaSessionState &) const = default;
};
