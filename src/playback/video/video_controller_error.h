#pragma once

#include "core/app_error.h"

#include <QString>

// Failures of the video controllers. The text form is the message alone, so the player's error
// classification sees exactly what the backend said.
class VideoControllerError : public AppError
{
public:
    using AppError::AppError;
};

// The controller is in a state where the operation cannot run (disposed, not ready, libmpv
// answered something unusable).
class VideoStateError : public VideoControllerError
{
public:
    using VideoControllerError::VideoControllerError;
};

// A value outside its allowed range; argumentName() names the offending argument.
class VideoRangeError : public VideoControllerError
{
public:
    VideoRangeError(QString argumentName, QString message)
        : VideoControllerError(std::move(message)), m_argument(std::move(argumentName)) {}
    const QString &argumentName() const { return m_argument; }

private:
    QString m_argument;
};

// An argument that is unusable for another reason than its range.
class VideoArgumentError : public VideoControllerError
{
public:
    VideoArgumentError(QString argumentName, QString message)
        : VideoControllerError(std::move(message)), m_argument(std::move(argumentName)) {}
    const QString &argumentName() const { return m_argument; }

private:
    QString m_argument;
};

// A wait that ran out of time (stream readiness, seek arrival).
class VideoTimeoutError : public VideoControllerError
{
public:
    using VideoControllerError::VideoControllerError;
};

// The backend cannot do this at all (extra volume without libmpv, libmpv missing).
class VideoUnsupportedError : public VideoControllerError
{
public:
    using VideoControllerError::VideoControllerError;
};

// How the platform backend's error descriptions are recognised.
inline constexpr char kPlatformPlayerErrorMarker[] = "platformvideoplayererror";

// Whether an error a controller reports while a stream plays means the stream is lost (refused,
// unreachable, unreadable), so that playback has failed; other errors (an audio underrun) pass.
bool isStreamLossError(const QString &text);
