/*
 * Converts the contact section between JSON and typed settings. Reading is lenient: configured()
 * passes the section to fromJson(), which hands each object in the list to readOpenChatOption(),
 * and that resolves the provider first; an entry that fails is left out and the rest still load.
 * Writing goes through the two toJson() methods, with one fixed name per provider.
 */
#include "appearance/support_contact/open_chat_settings.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

#include <QJsonArray>
#include <QPair>

// Each name returned here must also stand in the alias list of readOpenChatProvider(), or a
// section written by toJson() would lose that option when read back. The contact icons use the
// same names as file names.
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

QJsonObject OpenChatOption::toJson() const
{
    QJsonObject object{{QStringLiteral("provider"), openChatProviderName(provider)}, {QStringLiteral("info"), info}};
    // Leaving the key out keeps an absent label distinct from an empty one.
    if (label)
        object.insert(QStringLiteral("label"), *label);
    return object;
}

std::optional<OpenChatProvider> readOpenChatProvider(const QJsonValue &value)
{
    // Built once, on the first call. Aliases must be lower case, since the text is lowered before
    // comparing: "FB" matches "fb" and is later written back as "messenger".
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
    const QString text = jsonTextForm(value).trimmed().toLower();
    for (const auto &[alias, provider] : aliases) {
        if (alias == text)
            return provider;
    }
    return std::nullopt;
}

std::optional<OpenChatOption> readOpenChatOption(const QJsonObject &object)
{
    const std::optional<OpenChatProvider> provider = readOpenChatProvider(object.value(QStringLiteral("provider")));
    if (!provider)
        return std::nullopt;
    const QString info = jsonTextForm(object.value(QStringLiteral("info"))).trimmed();
    if (info.isEmpty())
        return std::nullopt;
    // The braces fill the fields in declaration order, so reordering them in the struct affects
    // this line.
    OpenChatOption option{*provider, info, std::nullopt};
    const QString label = jsonTextForm(object.value(QStringLiteral("label"))).trimmed();
    if (!label.isEmpty())
        option.label = label;
    return option;
}

OpenChatSettings OpenChatSettings::fromJson(const QJsonObject &section)
{
    OpenChatSettings settings;
    settings.enabled = readFlag(section.value(QStringLiteral("enabled")), false);
    // Anything but an array leaves the list empty. Order and duplicates are kept.
    if (section.value(QStringLiteral("options")).isArray()) {
        for (const QJsonValue &element : section.value(QStringLiteral("options")).toArray()) {
            if (!element.isObject())
                continue;
            if (auto option = readOpenChatOption(element.toObject()))
                settings.options.append(*option);
        }
    }
    return settings;
}

QJsonObject OpenChatSettings::toJson() const
{
    QJsonArray list;
    for (const OpenChatOption &option : options)
        list.append(option.toJson());
    return {{QStringLiteral("enabled"), enabled}, {QStringLiteral("options"), list}};
}

OpenChatSettings OpenChatSettings::configured()
{
    // A missing section is read as an empty object, which gives no options.
    return fromJson(AppConfig::current().section(QStringLiteral("openChat")).value_or(QJsonObject()));
}
