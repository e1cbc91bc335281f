#pragma once

#include "core/app_error.h"

#include <QString>

// The default text of a session taken over by another device (no final full stop).
QString kickedMessage();
// Playback refused with 403: the sign-in may have expired.
QString noPermissionMessage();
// The video component is missing on this platform.
QString unsupportedPlayerMessage();

// This account is now used on another device. Every layer lets it pass unchanged; it ends in the
// signed-in-elsewhere page. Text form: the message.
class SessionKickedError : public AppError
{
public:
    explicit SessionKickedError(QString message = kickedMessage()) : AppError(std::move(message)) {}
};
