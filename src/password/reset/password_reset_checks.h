#pragma once

#include <QString>

#include <optional>

// The input checks of the reset steps, run before anything is sent; the reset page's fields use
// the same ones. Each gives the student's message, or none when the input is fine.

std::optional<QString> resetEmailError(const QString &email);
std::optional<QString> resetCodeError(const QString &code);
// The new password (6 to 50 characters as typed, nothing trimmed), then the confirmation.
std::optional<QString> resetNewPasswordError(const QString &newPassword, const QString &confirmation);

// What goes to the service: the address trimmed and lower-cased, the code trimmed and upper-cased.
QString normaliseResetEmail(const QString &email);
QString normaliseResetCode(const QString &code);

// The code field's filter: ASCII letters and digits only, at most 6 of them.
QString filterResetCode(const QString &typed);
