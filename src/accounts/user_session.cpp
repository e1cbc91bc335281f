/*
 * Converts the session value to and from JSON and makes copies with new web credentials. An absent
 * optional field is written as null and read back as absent, so a session survives the round trip
 * through SessionStore; toVariantMap() builds on toJson() and so follows its keys.
 */
#include "user_session.h"

#include "backend/json_decode.h"

namespace {

bool isFilled(const std::optional<QString> &value)
{
    return value.has_value() && !value->isEmpty();
}

QJsonValue optionalValue(const std::optional<QString> &value)
{
    // An explicit null keeps the key in the object. Only an absent value becomes null; an empty
    // text stays an empty string.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

bool UserSession::hasCookieTokens() const
{
    return isFilled(idCookie) && isFilled(tokenLogin);
}

// An absent argument means "keep", so this method cannot reset a field, but a given empty text
// does replace it. With idCookie "a", passing nullopt leaves "a", while passing "" stores the
// empty text, after which hasCookieTokens() is false.
UserSession UserSession::withWebSession(std::optional<QString> newIdCookie, std::optional<QString> newTokenLogin,
                                        std::optional<QString> newPhpSessionId) const
{
    UserSession copy = *this;
    if (newIdCookie)
        copy.idCookie = std::move(newIdCookie);
    if (newTokenLogin)
        copy.tokenLogin = std::move(newTokenLogin);
    if (newPhpSessionId)
        copy.phpSessionId = std::move(newPhpSessionId);
    return copy;
}

QJsonObject UserSession::toJson() const
{
    return QJsonObject{
        {QStringLiteral("idUser"), idUser},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("name"), name},
        {QStringLiteral("idCookie"), optionalValue(idCookie)},
        {QStringLiteral("tokenLogin"), optionalValue(tokenLogin)},
        {QStringLiteral("phpSessionId"), optionalValue(phpSessionId)},
        {QStringLiteral("messengerGroupUrl"), optionalValue(messengerGroupUrl)},
        {QStringLiteral("zaloGroupUrl"), optionalValue(zaloGroupUrl)},
    };
}

UserSession UserSession::fromJson(const QJsonObject &json)
{
    UserSession session;
    // The first three fields fall back to empty text instead of failing; SessionStore::read() then
    // treats an empty idUser as no session.
    session.idUser = readOptionalText(json.value(QStringLiteral("idUser"))).value_or(QString());
    session.userName = readOptionalText(json.value(QStringLiteral("userName"))).value_or(QString());
    session.name = readOptionalText(json.value(QStringLiteral("name"))).value_or(QString());
    session.idCookie = readOptionalText(json.value(QStringLiteral("idCookie")));
    session.tokenLogin = readOptionalText(json.value(QStringLiteral("tokenLogin")));
    session.phpSessionId = readOptionalText(json.value(QStringLiteral("phpSessionId")));
    session.messengerGroupUrl = readOptionalText(json.value(QStringLiteral("messengerGroupUrl")));
    session.zaloGroupUrl = readOptionalText(json.value(QStringLiteral("zaloGroupUrl")));
    return session;
}

QVariantMap UserSession::toVariantMap() const
{
    return toJson().toVariantMap();
}
