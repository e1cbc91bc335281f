#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The signed-in student. An immutable value: changes are made on copies.
struct UserSession {
    QString idUser;
    QString userName;
    QString name;
    std::optional<QString> idCookie;     // web site cookie "ckid"
    std::optional<QString> tokenLogin;   // web site cookie "tkli"
    std::optional<QString> phpSessionId; // the web session identifier
    std::optional<QString> messengerGroupUrl;
    std::optional<QString> zaloGroupUrl;

    // Both web login cookies are known and non-empty.
    bool hasCookieTokens() const;

    // A copy in which each given value replaces its field; a field whose value is not given stays.
    UserSession withWebSession(std::optional<QString> idCookie, std::optional<QString> tokenLogin,
                               std::optional<QString> phpSessionId) const;

    // All eight keys; an absent optional field is written as null.
    QJsonObject toJson() const;
    // Missing or null keys give the empty text (first three) or an absent field (the others).
    static UserSession fromJson(const QJsonObject &json);
    // The JSON form as a map, for pages.
    QVariantMap toVariantMap() const;

    bool operator==(const UserSession &) const = default;
};
