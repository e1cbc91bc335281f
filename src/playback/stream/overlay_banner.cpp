/*
 * Extracts the banner list embedded in a player page and cleans it for display.
 * parseOverlayBanners finds the attribute, decodes its entities, parses the JSON array and builds
 * one banner per usable element. Bad times drop a single banner, an unknown style or position is
 * replaced by a default, and an unreadable attribute gives an empty list. The position default
 * depends on the style, so the style is settled first.
 */
#include "overlay_banner.h"

#include "backend/json_decode.h"
#include "backend/web_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A JSON number, or a text that parses as a finite real number once trimmed.
std::optional<double> readSeconds(const QJsonValue &value)
{
    double seconds = 0;
    if (value.isDouble()) {
        seconds = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        seconds = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        // Booleans, nulls and absent keys end here, which makes the caller drop the banner.
        return std::nullopt;
    }
    // Text such as "inf" or "nan" parses successfully as a double, so the parse flag alone does
    // not prove a usable time.
    if (!std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

// Case and surrounding spaces are ignored, so " Glass " gives glass; every other text, the empty
// one included, gives pill.
QString readStyle(const QJsonValue &value)
{
    const QString style = jsonTextForm(value).trimmed().toLower();
    if (style == QLatin1String("glass") || style == QLatin1String("pin"))
        return style;
    return QStringLiteral("pill");
}

// Expects a style already normalised by readStyle, because the fallback anchor is chosen by exact
// lower-case comparison: an unknown position gives bottom-right for glass, bottom-left for pin and
// top-center for the rest.
QString readPosition(const QJsonValue &value, const QString &style)
{
    static const QStringList anchors = {
        QStringLiteral("top-left"),    QStringLiteral("top-center"),    QStringLiteral("top-right"),
        QStringLiteral("middle-left"), QStringLiteral("middle-center"), QStringLiteral("middle-right"),
        QStringLiteral("bottom-left"), QStringLiteral("bottom-center"), QStringLiteral("bottom-right")};
    const QString position = jsonTextForm(value).trimmed().toLower();
    if (anchors.contains(position))
        return position;
    if (style == QLatin1String("glass"))
        return QStringLiteral("bottom-right");
    if (style == QLatin1String("pin"))
        return QStringLiteral("bottom-left");
    return QStringLiteral("top-center");
}

} // namespace

// The key names are the contract with the reader of the map; renaming one here breaks its lookups
// without a compile error.
QVariantMap OverlayBanner::toVariantMap() const
{
    return {{QStringLiteral("id"), id},       {QStringLiteral("startSeconds"), startSeconds},
            {QStringLiteral("endSeconds"), endSeconds}, {QStringLiteral("label"), label},
            {QStringLiteral("url"), url},     {QStringLiteral("style"), style},
            {QStringLiteral("position"), position}};
}

QList<OverlayBanner> parseOverlayBanners(const QString &page)
{
    // The capture stops at the first double quote, so the quotes of the JSON itself must be
    // written as entities in the page. Entities are therefore decoded after the match, not before
    // it. Only the first such attribute of the page is used.
    static const QRegularExpression attribute(QStringLiteral(R"re(data-zxr-overlays="([^"]*)")re"));
    const auto match = attribute.match(page);
    if (!match.hasMatch())
        return {};
    const QString json = decodeHtmlEntities(match.captured(1));
    if (json.trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};

    QList<OverlayBanner> banners;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const auto start = readSeconds(object.value(QStringLiteral("startSeconds")));
        const auto end = readSeconds(object.value(QStringLiteral("endSeconds")));
        // A banner needs a start strictly before its end: 5 to 5 and 12 to 8 are both skipped, and
        // the other elements are still read.
        if (!start || !end || !(*start < *end))
            continue;
        OverlayBanner banner;
        banner.id = jsonTextForm(object.value(QStringLiteral("id")));
        banner.startSeconds = *start;
        banner.endSeconds = *end;
        banner.label = jsonTextForm(object.value(QStringLiteral("label")));
        banner.url = jsonTextForm(object.value(QStringLiteral("url")));
        banner.style = readStyle(object.value(QStringLiteral("style")));
        banner.position = readPosition(object.value(QStringLiteral("position")), banner.style);
        banners.append(banner);
    }
    // Stable, so banners with equal starts keep the page's order: starts of 30, 10, 10 become the
    // two 10s as listed, then 30.
    std::stable_sort(banners.begin(), banners.end(),
                     [](const OverlayBanner &a, const OverlayBanner &b) { return a.startSeconds < b.startSeconds; });
    return banners;
}
