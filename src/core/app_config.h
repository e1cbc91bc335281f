#pragma once

#include "api_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The application's settings, parsed once at start-up from the map built into the application.
// Parsing is tolerant: every key may be missing or of the wrong type, and every value then falls
// back to a fixed default (the "parser default", which is not always the shipped value).

enum class OpenChatProvider { zalo, messenger, telegram, phone, whatsapp };

// "zalo", "messenger", ... (the name written back when a section is serialised).
QString openChatProviderName(OpenChatProvider provider);

struct OpenChatOption {
    OpenChatProvider provider = OpenChatProvider::zalo;
    QString info; // number, identifier or user name to contact; never empty
    std::optional<QString> label; // never empty when present

    QVariantMap toMap() const;
    bool operator==(const OpenChatOption &) const = default;
};

struct SeekPolicySettings {
    int maxSeekCount = 1000;
    int minSeekIntervalMs = 300;

    static SeekPolicySettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const SeekPolicySettings &) const = default;
};

struct DesktopUpdateSettings {
    bool enabled = true;
    QString macosFeedUrl;
    QString windowsFeedUrl;
    int scheduledCheckSeconds = 86400;
    QStringList allowedHosts;

    DesktopUpdateSettings(); // the feed addresses and allowed host follow the built-in API address
    static DesktopUpdateSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const DesktopUpdateSettings &) const = default;
};

struct MobileUpdateSettings {
    bool enabled = true;
    QString androidCheckUrl;
    QString iosCheckUrl;
    QStringList allowedHosts;

    MobileUpdateSettings();
    static MobileUpdateSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const MobileUpdateSettings &) const = default;
};

struct OpenChatSettings {
    bool enabled = false;
    QList<OpenChatOption> options;

    static OpenChatSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const OpenChatSettings &) const = default;
};

ApiSettings apiSettingsFromMap(const QVariantMap &map);
QVariantMap apiSettingsToMap(const ApiSettings &settings);

struct AppConfig {
    ApiSettings api;
    double extraVolumeMultiplier = 3.0;
    SeekPolicySettings seekPolicy;
    DesktopUpdateSettings desktopUpdate;
    MobileUpdateSettings mobileUpdate;
    OpenChatSettings openChat;

    // Never fails: unusable values take their parser defaults.
    static AppConfig fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    bool operator==(const AppConfig &) const = default;

    // The configuration loaded by loadConfig(); parser defaults before that.
    static const AppConfig &current();
};

// Parses `map` and makes it the current configuration. Never fails.
void loadConfig(const QVariantMap &map);

// The configuration shipped with the application.
QVariantMap builtinConfigMap();

// Host name of the built-in API address: the one host update addresses may point at by default.
QString builtinApiHost();

// Value readers. "Missing" is an invalid QVariant; null is a QVariant holding nullptr.
namespace ConfigValue {

bool isMissingOrNull(const QVariant &value);
bool isNumber(const QVariant &value);
bool isMap(const QVariant &value);
bool isList(const QVariant &value);
// Text form of any value: texts as they are, numbers in decimal, flags as true/false,
// lists and maps as compact JSON.
QString textForm(const QVariant &value);

QString parseText(const QVariant &value, const QString &fallback);
QString parseTrimmedText(const QVariant &value, const QString &fallback);
bool parseFlag(const QVariant &value, bool fallback);
// Integers unchanged, other numbers truncated toward zero, texts trimmed and read as decimal
// integers; otherwise `fallback`. No range check (timeout, scheduledCheckSeconds).
int parseInt(const QVariant &value, int fallback);
// As parseInt, but the result is used only when 0 <= result <= max.
int parseBoundedInt(const QVariant &value, int fallback, int max);
double parseExtraVolumeMultiplier(const QVariant &value);
QStringList parseAllowedHosts(const QVariant &value, const QStringList &fallback);
std::optional<OpenChatProvider> parseOpenChatProvider(const QVariant &value);
std::optional<OpenChatOption> parseOpenChatOption(const QVariantMap &map);
QList<OpenChatOption> parseOpenChatOptions(const QVariant &value);

} // namespace ConfigValue
