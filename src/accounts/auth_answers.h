#pragma once

#include "user_session.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Readers of the account endpoints' answers (already decoded into one object).

// The login answer: a session when `Login` is 1 and `IDUser` is non-empty after trimming, else none.
std::optional<UserSession> readLoginAnswer(const QJsonObject &answer);

// The status answer: whether the account is locked (`isLock`, or `IsLock`, equal to 1).
bool readLockedAnswer(const QJsonObject &answer);

// The cookie answer applied to a session: `IDCookie` and `newToken` become its web login cookies.
UserSession applyCookieAnswer(const UserSession &session, const QJsonObject &answer);

// The change-password answer's result code: `ID`, or `Id` when `ID` is missing or null; none when
// neither holds a value.
std::optional<QString> readChangePasswordResult(const QJsonObject &answer);

// The validity of a session check answer: true, false, or none when the answer does not say.
std::optional<bool> readSessionValidity(const QString &answer);

// A web session identifier as it may appear in the developer log: its length and last 4
// characters ("len=26,tail=9f3a"), "****" for the tail of a shorter one, "none" when empty.
QString maskSessionId(const QString &sessionId);
