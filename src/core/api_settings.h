#pragma once

#include "build_config.h"

#include <QString>
#include <QVariantMap>

// The `zxr` section of the configuration: where the API and the web site are, and how long a
// request may stay silent.
struct ApiSettings {
    QString apiBaseUrl = QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
    QString webBaseUrl = QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL);
    int timeout = 30; // seconds

    bool operator==(const ApiSettings &) const = default;
};
