#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The `desktopUpdate` section of the configuration: the auto-update plug-in's feeds and schedule.
struct DesktopUpdateSettings {
    bool enabled = true;
    QString macosFeedUrl;
    QString windowsFeedUrl;
    int scheduledCheckSeconds = 86400;
    QStringList allowedHosts;

    DesktopUpdateSettings(); // the feed addresses and allowed host follow the built-in API address
    // Field by field; a missing or unusable field keeps its default (the schedule has no range check).
    static DesktopUpdateSettings fromJson(const QJsonObject &section);
    QJsonObject toJson() const;
    // The `desktopUpdate` section of the loaded configuration.
    static DesktopUpdateSettings configured();

    bool operator==(const DesktopUpdateSettings &) const = default;
};
