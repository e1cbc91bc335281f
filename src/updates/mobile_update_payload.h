#pragma once

#include <QJsonObject>
#include <QtGlobal>
#include <QString>

#include <optional>

// The service's answer to the mobile update check. Every field is optional and read tolerantly.
struct MobileUpdatePayload {
    static QString defaultMessage();

    QString platform;
    QString version;
    qint64 build = 0;
    QString downloadUrl;
    QString message = defaultMessage();
    std::optional<bool> updateRequired;
    std::optional<qint64> clientBuild;
    std::optional<QString> clientVersion;

    static MobileUpdatePayload fromJson(const QJsonObject &object);
    bool operator==(const MobileUpdatePayload &) const = default;
};

enum class MobileUpdateDecision { required, upToDate, incomplete };

// Required when the payload says so, else when the installed build is older than the current one;
// incomplete without a current build above 0 or a download address.
MobileUpdateDecision decideMobileUpdate(qint64 installedBuild, const MobileUpdatePayload &payload);

// A build number as the installed package gives it: decimal digits (and a sign), else 0.
qint64 parseBuildNumber(const QString &text);
