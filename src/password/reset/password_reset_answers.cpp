/*
 * Turns the service's reset answers into values or errors the reset steps can use. The result code
 * is mapped to a message, and checkResetResult() throws each non-empty one as an AuthError. Empty
 * text therefore means success and must not be given to a failure code.
 */
#include "password_reset_answers.h"

#include "accounts/auth_error.h"
#include "backend/json_decode.h"

#include <QHash>

QString resetResultMessage(const QJsonObject &answer)
{
    static const QHash<QString, QString> messages{
        {QStringLiteral("SUCCESS"), QString()},
        {QStringLiteral("CODE_INVALID"), QStringLiteral("Mã xác thực không hợp lệ")},
        {QStringLiteral("CODE_EXPIRED"), QStringLiteral("Mã xác thực đã hết hạn. Vui lòng gửi lại mã")},
        {QStringLiteral("TOO_MANY_ATTEMPTS"), QStringLiteral("Bạn đã nhập sai quá nhiều lần. Vui lòng gửi lại mã mới")},
        {QStringLiteral("RATE_LIMITED"), QStringLiteral("Vui lòng chờ trước khi gửi lại mã")},
        {QStringLiteral("RESET_TOKEN_INVALID"),
         QStringLiteral("Phiên đặt lại mật khẩu đã hết hạn. Vui lòng thực hiện lại")},
    };
    const QJsonValue code = answer.value(QStringLiteral("ID"));
    // Kept apart from the lookup, so a number or null in this field is never read as text.
    if (!code.isString())
        return kResetGenericMessage;
    return messages.value(code.toString(), kResetGenericMessage);
}

void checkResetResult(const QJsonObject &answer)
{
    const QString message = resetResultMessage(answer);
    if (!message.isEmpty())
        throw AuthError(message);
}

int readResetSeconds(const QJsonValue &value, int fallback)
{
    // The -1 marks a value that cannot be read. With a fallback of 300, 120 stays 120, 0 stays 0,
    // and a missing value or -5 gives 300.
    const int seconds = readClampedInt(value, -1);
    return seconds >= 0 ? seconds : fallback;
}

QString readResetToken(const QJsonObject &answer)
{
    return readText(answer.value(QStringLiteral("resetToken")));
}
