/*
 * Checks and tidies what the student types in the reset steps, with no state of its own. The error
 * functions return the first problem found, or nothing. The e-mail and code checks trim just as
 * the normalisers do, so blanks around an accepted text never reach the service.
 */
#include "password_reset_checks.h"

#include <QRegularExpression>

std::optional<QString> resetEmailError(const QString &email)
{
    // \s must also catch non-ASCII blanks such as a no-break space.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = email.trimmed();
    if (trimmed.size() > 255 || !pattern.match(trimmed).hasMatch())
        return QStringLiteral("Nhập địa chỉ email hợp lệ");
    return std::nullopt;
}

std::optional<QString> resetCodeError(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{6}$"));
    if (!pattern.match(code.trimmed()).hasMatch())
        return QStringLiteral("Mã xác thực không hợp lệ");
    return std::nullopt;
}

std::optional<QString> resetNewPasswordError(const QString &newPassword, const QString &confirmation)
{
    // size() counts UTF-16 units, so a character such as an emoji counts as two or more.
    if (newPassword.size() < 6 || newPassword.size() > 50)
        return QStringLiteral("Mật khẩu phải có từ 6 đến 50 ký tự");
    if (newPassword != confirmation)
        return QStringLiteral("Mật khẩu xác nhận không khớp");
    return std::nullopt;
}

QString normaliseResetEmail(const QString &email)
{
    return email.trimmed().toLower();
}

QString normaliseResetCode(const QString &code)
{
    // The check accepts either case, and "ab12cd" goes out as "AB12CD".
    return code.trimmed().toUpper();
}

QString filterResetCode(const QString &typed)
{
    QString code;
    for (const QChar c : typed) {
        // Counts kept characters, not typed ones: "12-34 567" gives "123456".
        if (code.size() == 6)
            break;
        // Compared by explicit ranges, because QChar's own letter and digit tests also accept
        // non-ASCII ones.
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            code.append(c);
    }
    return code;
}
