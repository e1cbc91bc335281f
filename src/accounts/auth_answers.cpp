/*
 * Turns answers of the account endpoints into sessions, flags and result codes, keeping no state
 * and sending nothing. Most readers take an object that the caller has already decoded; the
 * session check reader parses the raw body itself, because unreadable text there means "no
 * verdict" and not an error. Absence is reported as an empty optional, and the caller decides what
 * it means.
 */
#include "auth_answers.h"

#include "backend/json_decode.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Blank text counts as absent: "  " gives none, while " x " gives "x".
std::optional<QString> trimmedOrAbsent(const QJsonValue &value)
{
    const std::optional<QString> text = readOptionalText(value);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<UserSession> readLoginAnswer(const QJsonObject &answer)
{
    if (readInt(answer.value(QStringLiteral("Login")), 0) != 1)
        return std::nullopt;
    UserSession session;
    session.idUser = readText(answer.value(QStringLiteral("IDUser"))).trimmed();
    if (session.idUser.isEmpty())
        return std::nullopt;
    session.userName = readText(answer.value(QStringLiteral("UserName")));
    session.name = readText(answer.value(QStringLiteral("Name")));
    session.messengerGroupUrl = trimmedOrAbsent(answer.value(QStringLiteral("MessengerGroupUrl")));
    session.zaloGroupUrl = trimmedOrAbsent(answer.value(QStringLiteral("ZaloGroupUrl")));
    return session;
}

bool readLockedAnswer(const QJsonObject &answer)
{
    return readInt(readAlias(answer, QStringLiteral("isLock"), QStringLiteral("IsLock")), 0) == 1;
}

UserSession applyCookieAnswer(const UserSession &session, const QJsonObject &answer)
{
    // Both tokens are overwritten even when the answer lacks them, so callers check
    // hasCookieTokens() on the result before using it.
    UserSession copy = session;
    copy.idCookie = readText(answer.value(QStringLiteral("IDCookie")));
    copy.tokenLogin = readText(answer.value(QStringLiteral("newToken")));
    return copy;
}

std::optional<QString> readChangePasswordResult(const QJsonObject &answer)
{
    return readOptionalText(readAlias(answer, QStringLiteral("ID"), QStringLiteral("Id")));
}

std::optional<bool> readSessionValidity(const QString &answer)
{
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("valid")))
        return std::nullopt;
    const QJsonValue valid = object.value(QStringLiteral("valid"));
    switch (valid.type()) {
    case QJsonValue::Bool:
        return valid.toBool();
    case QJsonValue::Double:
        // The fraction is dropped before comparing: 1 and 1.9 are valid, 0.5 and 2 are not.
        return std::trunc(valid.toDouble()) == 1.0;
    case QJsonValue::String: {
        const QString text = valid.toString().trimmed().toLower();
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("0") || text == QLatin1String("false"))
            return false;
        // Other text gives no verdict instead of false, since AuthRepository::checkSession ends
        // the session on false only.
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString maskSessionId(const QString &sessionId)
{
    if (sessionId.isEmpty())
        return QStringLiteral("none");
    // "abc" gives "len=3,tail=****", so a very short identifier is not written out in full.
    const QString tail = sessionId.size() < 4 ? QStringLiteral("****") : sessionId.right(4);
    return QStringLiteral("len=%1,tail=%2").arg(sessionId.size()).arg(tail);
}
