#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The signed-in student. An immutable value: changes are made on copies. Pages see who it is,
// never the web site's cookies or tokens.
struct UserSession {
    Q_GADGET
    QML_VALUE_TYPE(userSession)
    Q_PROPERTY(QString idUser MEMBER idUser CONSTANT)
    Q_PROPERTY(QString userName MEMBER userName CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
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
