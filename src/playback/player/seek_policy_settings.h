#pragma once

#include <QJsonObject>

// The `seekPolicy` section of the configuration: how many seeks a video allows and how far apart.
struct SeekPolicySettings {
    int maxSeekCount = 1000;
    int minSeekIntervalMs = 300;

    // Each field an integer (a text of digits too, a real number truncated) used only within
    // 0..1000 seeks and 0..60000 ms; outside that, or unusable, its default.
    static SeekPolicySettings fromJson(const QJsonObject &section);
    QJsonObject toJson() const;
    // The `seekPolicy` section of the loaded configuration.
    static SeekPolicySettings configured();

    bool operator==(const SeekPolicySettings &) const = default;
};
