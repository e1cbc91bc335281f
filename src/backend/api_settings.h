#pragma once

#include "build_config.h"

#include <QJsonObject>
#include <QString>

// The `zxr` section of the configuration: where the API and the web site are, and how long a
// request may stay silent.
struct ApiSettings {
    QString apiBaseUrl = QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
    QString webBaseUrl = QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL);
    int timeout = 30; // seconds

    // The addresses' texts as they come (a missing or null one keeps its default); the time-out
    // as an integer without a range check.
    static ApiSettings fromJson(const QJsonObject &section);
    QJsonObject toJson() const;
    // The `zxr` section of the loaded configuration.
    static ApiSettings configured();

    bool operator==(const ApiSettings &) const = default;
};
