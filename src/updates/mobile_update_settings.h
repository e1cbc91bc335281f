#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The `mobileUpdate` section of the configuration: where the mobile update check asks.
struct MobileUpdateSettings {
    bool enabled = true;
    QString androidCheckUrl;
    QString iosCheckUrl;
    QStringList allowedHosts;

    MobileUpdateSettings(); // the check addresses and allowed host follow the built-in API address
    // Field by field; a missing or unusable field keeps its default.
    static MobileUpdateSettings fromJson(const QJsonObject &section);
    QJsonObject toJson() const;
    // The `mobileUpdate` section of the loaded configuration.
    static MobileUpdateSettings configured();

    bool operator==(const MobileUpdateSettings &) const = default;
};
