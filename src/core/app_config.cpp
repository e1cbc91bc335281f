/*
 * Keeps the process's one configuration, which loadConfig() replaces and current() exposes
 * read-only.
 */
#include "core/app_config.h"

namespace {

AppConfig &currentConfig()
{
    static AppConfig config;
    return config;
}

} // namespace

AppConfig::AppConfig(const QVariantMap &map) : m_map(QJsonObject::fromVariantMap(map))
{
}

QJsonValue AppConfig::value(const QString &key) const
{
    return m_map.value(key);
}

std::optional<QJsonObject> AppConfig::section(const QString &key) const
{
    const QJsonValue value = m_map.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

const AppConfig &AppConfig::current()
{
    return currentConfig();
}

void loadConfig(const QVariantMap &map)
{
    // The object is assigned in place, so references obtained earlier from current() stay valid
    // and see the new map.
    currentConfig() = AppConfig(map);
}
