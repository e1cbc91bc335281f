#pragma once

#include <QString>

// A proved reset code: the address and the token that lets it set a new password. Lives only in
// the reset page's state; nothing of it is stored or logged.
struct ResetSession {
    QString email; // normalised
    QString resetToken;

    bool operator==(const ResetSession &) const = default;
};
