#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Readers of the password-reset answers (already decoded into one object).

// Every failure of a reset step that has no message of its own.
inline const QString kResetGenericMessage = QStringLiteral("Hệ thống đang có sự cố. Vui lòng thử lại sau");

// The student's message for a result code in `ID`, or an empty text for "SUCCESS". Codes are
// compared exactly: a missing, non-text or unknown code (even "success") gives the generic message.
QString resetResultMessage(const QJsonObject &answer);
// Throws AuthError with resetResultMessage() unless the answer says "SUCCESS".
void checkResetResult(const QJsonObject &answer);

// `expiresIn` / `resendAfter` by the shared integer reader (a number loses its fraction, a text is
// read as a decimal integer, a huge value is held at the largest int); a missing, unreadable or
// negative value gives `fallback`.
int readResetSeconds(const QJsonValue &value, int fallback);

// `resetToken` as text (the text form of a non-text value); empty when absent or null.
QString readResetToken(const QJsonObject &answer);
