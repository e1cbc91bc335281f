#include "app_config.h"

#include "build_config.h"

#include <QJsonDocument>
#include <QMetaType>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

// Functions rather than globals: defaults may be built during other files' static set-up.
QString apiBase()
{
    return QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
}

QString webBase()
{
    return QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL);
}

constexpr int kDefaultTimeout = 30;
constexpr int kDefaultScheduledCheckSeconds = 86400;
constexpr double kDefaultExtraVolume = 3.0;

AppConfig &currentConfig()
{
    static AppConfig config;
    return config;
}

// The value under `key` when it is a map; nothing when missing, null or of another type
// (the whole section then takes its parser defaults).
std::optional<QVariantMap> section(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!ConfigValue::isMap(value))
        return std::nullopt;
    return value.toMap();
}

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isRealType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isTextType(int id)
{
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// Integer reading shared by the time-outs and the seek policy; nothing when unusable.
std::optional<int> readInt(const QVariant &value)
{
    const int id = value.metaType().id();
    if (isIntegerType(id)) {
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong n = value.toULongLong();
            if (n > qulonglong(std::numeric_limits<int>::max()))
                return std::nullopt;
            return int(n);
        }
        const qlonglong n = value.toLongLong();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(n);
    }
    if (isRealType(id)) {
        const double truncated = std::trunc(value.toDouble());
        // Infinity, NaN and values no int can hold have no integer form.
        if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min()
            || truncated > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(truncated);
    }
    if (isTextType(id)) {
        bool ok = false;
        const int n = ConfigValue::textForm(value).trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        return n;
    }
    return std::nullopt;
}

QString derivedFromApiBase(const char *suffix)
{
    return apiBase() + QLatin1String(suffix);
}

QVariantMap option(const char *provider, const char *info)
{
    return {{QStringLiteral("provider"), QString::fromLatin1(provider)},
            {QStringLiteral("info"), QString::fromLatin1(info)}};
}

} // namespace

// ---- value readers ----

namespace ConfigValue {

bool isMissingOrNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isNumber(const QVariant &value)
{
    const int id = value.metaType().id();
    return isIntegerType(id) || isRealType(id);
}

bool isMap(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QVariantMap || id == QMetaType::QVariantHash;
}

bool isList(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

QString textForm(const QVariant &value)
{
    if (isMissingOrNull(value))
        return {};
    const int id = value.metaType().id();
    if (id == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isList(value) || isMap(value))
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    return value.toString();
}

QString parseText(const QVariant &value, const QString &fallback)
{
    if (isMissingOrNull(value))
        return fallback;
    return textForm(value);
}

QString parseTrimmedText(const QVariant &value, const QString &fallback)
{
    const QString text = textForm(value).trimmed();
    return text.isEmpty() ? fallback : text;
}

bool parseFlag(const QVariant &value, bool fallback)
{
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0.0;
    if (!isTextType(id))
        return fallback;
    const QString text = textForm(value).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    return fallback;
}

int parseInt(const QVariant &value, int fallback)
{
    return readInt(value).value_or(fallback);
}

int parseBoundedInt(const QVariant &value, int fallback, int max)
{
    const std::optional<int> n = readInt(value);
    if (n && *n >= 0 && *n <= max)
        return *n;
    return fallback;
}

double parseExtraVolumeMultiplier(const QVariant &value)
{
    std::optional<double> n;
    if (isNumber(value)) {
        n = value.toDouble();
    } else if (isTextType(value.metaType().id())) {
        bool ok = false;
        const double parsed = textForm(value).trimmed().toDouble(&ok);
        if (ok)
            n = parsed;
    }
    if (n && std::isfinite(*n) && *n > 1.0 && *n <= 1000.0)
        return *n;
    return kDefaultExtraVolume;
}

QStringList parseAllowedHosts(const QVariant &value, const QStringList &fallback)
{
    QStringList hosts;
    if (isList(value)) {
        for (const QVariant &element : value.toList()) {
            const QString host = textForm(element);
            if (!host.isEmpty())
                hosts.append(host);
        }
    } else if (isTextType(value.metaType().id())) {
        const QString text = textForm(value).trimmed();
        for (const QString &piece : text.split(QLatin1Char(','))) {
            const QString host = piece.trimmed();
            if (!host.isEmpty())
                hosts.append(host);
        }
    }
    return hosts.isEmpty() ? fallback : hosts;
}

std::optional<OpenChatProvider> parseOpenChatProvider(const QVariant &value)
{
    static const QList<QPair<QString, OpenChatProvider>> aliases = {
        {QStringLiteral("zalo"), OpenChatProvider::zalo},
        {QStringLiteral("messenger"), OpenChatProvider::messenger},
        {QStringLiteral("facebook"), OpenChatProvider::messenger},
        {QStringLiteral("fb"), OpenChatProvider::messenger},
        {QStringLiteral("fb_messenger"), OpenChatProvider::messenger},
        {QStringLiteral("telegram"), OpenChatProvider::telegram},
        {QStringLiteral("tg"), OpenChatProvider::telegram},
        {QStringLiteral("phone"), OpenChatProvider::phone},
        {QStringLiteral("tel"), OpenChatProvider::phone},
        {QStringLiteral("call"), OpenChatProvider::phone},
        {QStringLiteral("whatsapp"), OpenChatProvider::whatsapp},
        {QStringLiteral("whatapps"), OpenChatProvider::whatsapp},
        {QStringLiteral("wa"), OpenChatProvider::whatsapp},
    };
    const QString text = textForm(value).trimmed().toLower();
    for (const auto &[alias, provider] : aliases) {
        if (alias == text)
            return provider;
    }
    return std::nullopt;
}

std::optional<OpenChatOption> parseOpenChatOption(const QVariantMap &map)
{
    const std::optional<OpenChatProvider> provider = parseOpenChatProvider(map.value(QStringLiteral("provider")));
    if (!provider)
        return std::nullopt;
    const QString info = textForm(map.value(QStringLiteral("info"))).trimmed();
    if (info.isEmpty())
        return std::nullopt;
    OpenChatOption option{*provider, info, std::nullopt};
    const QString label = textForm(map.value(QStringLiteral("label"))).trimmed();
    if (!label.isEmpty())
        option.label = label;
    return option;
}

QList<OpenChatOption> parseOpenChatOptions(const QVariant &value)
{
    QList<OpenChatOption> options;
    if (!isList(value))
        return options;
    for (const QVariant &element : value.toList()) {
        if (!isMap(element))
            continue;
        if (auto option = parseOpenChatOption(element.toMap()))
            options.append(*option);
    }
    return options;
}

} // namespace ConfigValue

// ---- sections ----

using namespace ConfigValue;

QString openChatProviderName(OpenChatProvider provider)
{
    switch (provider) {
    case OpenChatProvider::zalo:
        return QStringLiteral("zalo");
    case OpenChatProvider::messenger:
        return QStringLiteral("messenger");
    case OpenChatProvider::telegram:
        return QStringLiteral("telegram");
    case OpenChatProvider::phone:
        return QStringLiteral("phone");
    case OpenChatProvider::whatsapp:
        return QStringLiteral("whatsapp");
    }
    return {};
}

QVariantMap OpenChatOption::toMap() const
{
    QVariantMap map{{QStringLiteral("provider"), openChatProviderName(provider)}, {QStringLiteral("info"), info}};
    if (label)
        map.insert(QStringLiteral("label"), *label);
    return map;
}

QString builtinApiHost()
{
    return QUrl(apiBase()).host();
}

ApiSettings apiSettingsFromMap(const QVariantMap &map)
{
    ApiSettings defaults;
    ApiSettings settings;
    settings.apiBaseUrl = parseText(map.value(QStringLiteral("apiBaseUrl")), defaults.apiBaseUrl);
    settings.webBaseUrl = parseText(map.value(QStringLiteral("webBaseUrl")), defaults.webBaseUrl);
    settings.timeout = parseInt(map.value(QStringLiteral("timeout")), kDefaultTimeout);
    return settings;
}

QVariantMap apiSettingsToMap(const ApiSettings &settings)
{
    return {{QStringLiteral("apiBaseUrl"), settings.apiBaseUrl},
            {QStringLiteral("webBaseUrl"), settings.webBaseUrl},
            {QStringLiteral("timeout"), settings.timeout}};
}

SeekPolicySettings SeekPolicySettings::fromMap(const QVariantMap &map)
{
    SeekPolicySettings settings;
    settings.maxSeekCount = parseBoundedInt(map.value(QStringLiteral("maxSeekCount")), 1000, 1000);
    settings.minSeekIntervalMs = parseBoundedInt(map.value(QStringLiteral("minSeekIntervalMs")), 300, 60000);
    return settings;
}

QVariantMap SeekPolicySettings::toMap() const
{
    return {{QStringLiteral("maxSeekCount"), maxSeekCount}, {QStringLiteral("minSeekIntervalMs"), minSeekIntervalMs}};
}

DesktopUpdateSettings::DesktopUpdateSettings()
    : macosFeedUrl(derivedFromApiBase("/desktop/updates/macos")),
      windowsFeedUrl(derivedFromApiBase("/desktop/updates/windows")),
      allowedHosts{builtinApiHost()}
{
}

DesktopUpdateSettings DesktopUpdateSettings::fromMap(const QVariantMap &map)
{
    const DesktopUpdateSettings defaults;
    DesktopUpdateSettings settings;
    settings.enabled = parseFlag(map.value(QStringLiteral("enabled")), true);
    settings.macosFeedUrl = parseTrimmedText(map.value(QStringLiteral("macosFeedUrl")), defaults.macosFeedUrl);
    settings.windowsFeedUrl = parseTrimmedText(map.value(QStringLiteral("windowsFeedUrl")), defaults.windowsFeedUrl);
    settings.scheduledCheckSeconds = parseInt(map.value(QStringLiteral("scheduledCheckSeconds")), kDefaultScheduledCheckSeconds);
    settings.allowedHosts = parseAllowedHosts(map.value(QStringLiteral("allowedHosts")), defaults.allowedHosts);
    return settings;
}

QVariantMap DesktopUpdateSettings::toMap() const
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("macosFeedUrl"), macosFeedUrl},
            {QStringLiteral("windowsFeedUrl"), windowsFeedUrl},
            {QStringLiteral("scheduledCheckSeconds"), scheduledCheckSeconds},
            {QStringLiteral("allowedHosts"), allowedHosts}};
}

MobileUpdateSettings::MobileUpdateSettings()
    : androidCheckUrl(derivedFromApiBase("/mobile/updates/android")),
      iosCheckUrl(derivedFromApiBase("/mobile/updates/ios")),
      allowedHosts{builtinApiHost()}
{
}

MobileUpdateSettings MobileUpdateSettings::fromMap(const QVariantMap &map)
{
    const MobileUpdateSettings defaults;
    MobileUpdateSettings settings;
    settings.enabled = parseFlag(map.value(QStringLiteral("enabled")), true);
    settings.androidCheckUrl = parseTrimmedText(map.value(QStringLiteral("androidCheckUrl")), defaults.androidCheckUrl);
    settings.iosCheckUrl = parseTrimmedText(map.value(QStringLiteral("iosCheckUrl")), defaults.iosCheckUrl);
    settings.allowedHosts = parseAllowedHosts(map.value(QStringLiteral("allowedHosts")), defaults.allowedHosts);
    return settings;
}

QVariantMap MobileUpdateSettings::toMap() const
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("androidCheckUrl"), androidCheckUrl},
            {QStringLiteral("iosCheckUrl"), iosCheckUrl},
            {QStringLiteral("allowedHosts"), allowedHosts}};
}

OpenChatSettings OpenChatSettings::fromMap(const QVariantMap &map)
{
    OpenChatSettings settings;
    settings.enabled = parseFlag(map.value(QStringLiteral("enabled")), false);
    settings.options = parseOpenChatOptions(map.value(QStringLiteral("options")));
    return settings;
}

QVariantMap OpenChatSettings::toMap() const
{
    QVariantList list;
    for (const OpenChatOption &option : options)
        list.append(option.toMap());
    return {{QStringLiteral("enabled"), enabled}, {QStringLiteral("options"), list}};
}

// ---- the whole configuration ----

AppConfig AppConfig::fromMap(const QVariantMap &map)
{
    AppConfig config;
    if (auto zxr = section(map, QStringLiteral("zxr")))
        config.api = apiSettingsFromMap(*zxr);
    config.extraVolumeMultiplier = parseExtraVolumeMultiplier(map.value(QStringLiteral("extraVolumeMultiplier")));
    if (auto seek = section(map, QStringLiteral("seekPolicy")))
        config.seekPolicy = SeekPolicySettings::fromMap(*seek);
    if (auto desktop = section(map, QStringLiteral("desktopUpdate")))
        config.desktopUpdate = DesktopUpdateSettings::fromMap(*desktop);
    if (auto mobile = section(map, QStringLiteral("mobileUpdate")))
        config.mobileUpdate = MobileUpdateSettings::fromMap(*mobile);
    if (auto chat = section(map, QStringLiteral("openChat")))
        config.openChat = OpenChatSettings::fromMap(*chat);
    return config;
}

QVariantMap AppConfig::toMap() const
{
    return {{QStringLiteral("zxr"), apiSettingsToMap(api)},
            {QStringLiteral("extraVolumeMultiplier"), extraVolumeMultiplier},
            {QStringLiteral("seekPolicy"), seekPolicy.toMap()},
            {QStringLiteral("desktopUpdate"), desktopUpdate.toMap()},
            {QStringLiteral("mobileUpdate"), mobileUpdate.toMap()},
            {QStringLiteral("openChat"), openChat.toMap()}};
}

const AppConfig &AppConfig::current()
{
    return currentConfig();
}

void loadConfig(const QVariantMap &map)
{
    currentConfig() = AppConfig::fromMap(map);
}

QVariantMap builtinConfigMap()
{
    const QStringList apiHost{builtinApiHost()};
    return {
        {QStringLiteral("zxr"),
         QVariantMap{{QStringLiteral("apiBaseUrl"), apiBase()},
                     {QStringLiteral("webBaseUrl"), webBase()},
                     {QStringLiteral("timeout"), 30}}},
        {QStringLiteral("extraVolumeMultiplier"), 10.0},
        {QStringLiteral("seekPolicy"),
         QVariantMap{{QStringLiteral("maxSeekCount"), 200}, {QStringLiteral("minSeekIntervalMs"), 400}}},
        {QStringLiteral("desktopUpdate"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("macosFeedUrl"), derivedFromApiBase("/desktop/updates/macos")},
                     {QStringLiteral("windowsFeedUrl"), derivedFromApiBase("/desktop/updates/windows")},
                     {QStringLiteral("scheduledCheckSeconds"), 86400},
                     {QStringLiteral("allowedHosts"), apiHost}}},
        {QStringLiteral("mobileUpdate"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("androidCheckUrl"), derivedFromApiBase("/mobile/updates/android")},
                     {QStringLiteral("iosCheckUrl"), derivedFromApiBase("/mobile/updates/ios")},
                     {QStringLiteral("allowedHosts"), apiHost}}},
        {QStringLiteral("openChat"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("options"),
                      QVariantList{option("zalo", "0901234567"),
                                   option("messenger", "1000123456789012"),
                                   option("phone", "+84901234567")}}}},
    };
}
