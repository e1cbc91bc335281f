#pragma once

#include "reset_session.h"

#include <QString>

#include <optional>
#include <variant>

// States of the reset page, one per step.
struct EmailStep {
    std::optional<QString> errorMessage;
    bool busy = false;
    bool operator==(const EmailStep &) const = default;
};
struct CodeStep {
    QString email;
    int expiresInSeconds = 0;
    int resendAfterSeconds = 0;
    int issue = 0; // which code this is: a new code restarts the countdowns on screen
    std::optional<QString> errorMessage;
    bool busy = false;
    bool operator==(const CodeStep &) const = default;
};
struct NewPasswordStep {
    ResetSession session;
    std::optional<QString> errorMessage;
    bool busy = false;
    bool operator==(const NewPasswordStep &) const = default;
};
struct ResetDone {
    QString email;
    bool operator==(const ResetDone &) const = default;
};

using PasswordResetState = std::variant<EmailStep, CodeStep, NewPasswordStep, ResetDone>;
