#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <optional>

// The application's settings: one map built into the application, loaded once at start-up
// (loadConfig). This side knows none of its sections: each subsystem reads its own with the
// settings type it keeps, through the tolerant JSON readers, so that every key may be missing or
// of the wrong type and the value then takes that setting's default.
class AppConfig
{
public:
    AppConfig() = default;
    explicit AppConfig(const QVariantMap &map);

    // The value under `key`; undefined when missing. Numbers with no JSON form (infinity, NaN)
    // read as null.
    QJsonValue value(const QString &key) const;
    // The section under `key` when it is a map; nothing when it is missing, null or of another
    // type, and the whole section then takes its defaults.
    std::optional<QJsonObject> section(const QString &key) const;

    // The configuration loaded by loadConfig(); empty (every setting at its default) before that.
    static const AppConfig &current();

private:
    QJsonObject m_map;
};

// Makes `map` the current configuration. Never fails.
void loadConfig(const QVariantMap &map);
