/*
 * Pure geometry and timing for the banners: which are active at a position, where they sit inside
 * a centred 16:9 picture, and whether their address may be opened. Nothing is kept between calls,
 * so results depend on the arguments alone.
 */
#include "playback/player/overlay_layout.h"

#include <QUrl>
#include <algorithm>

namespace overlay_layout {

QList<OverlayBanner> activeBanners(const QList<OverlayBanner> &banners, qint64 positionMs, bool compact,
                                   const QSet<QString> &dismissed)
{
    const double t = double(positionMs) / 1000.0;
    QList<OverlayBanner> active;
    for (const auto &banner : banners) {
        // The end is exclusive: a banner from 5 to 10 shows at 5000 ms and is gone at 10000 ms.
        // One whose end is not after its raised start never shows.
        const double start = std::max(0.0, banner.startSeconds);
        if (banner.endSeconds > start && start <= t && t < banner.endSeconds)
            active.append(banner);
    }
    // The cap applies before dismissals: a dismissed banner does not make room for a third.
    if (compact && active.size() > 2)
        active.resize(2);
    active.removeIf([&](const OverlayBanner &banner) { return dismissed.contains(banner.id); });
    return active;
}

QRectF pictureRect(const QSizeF &area)
{
    // The width is limited by the height: 2000x900 gives 1600x900 with 200 free on either side,
    // and 1600x1000 gives 1600x900 with 50 above and below. The inner max keeps the upper bound
    // from falling below 0, which std::clamp requires.
    const double width = std::clamp(area.width(), 0.0, std::max(0.0, area.height() * 16.0 / 9.0));
    const double height = width * 9.0 / 16.0;
    return QRectF((area.width() - width) / 2.0, (area.height() - height) / 2.0, width, height);
}

QPointF bannerOrigin(const QSizeF &area, const QSizeF &size, const QString &position, bool compact)
{
    const QRectF picture = pictureRect(area);
    const double margin = compact ? 8.0 : 16.0;
    // A position reads as vertical-horizontal, such as "bottom-right". A part that is missing or
    // unknown leaves that axis centred.
    const QString vertical = position.section(QLatin1Char('-'), 0, 0);
    const QString horizontal = position.section(QLatin1Char('-'), 1, 1);

    double x = picture.left() + (picture.width() - size.width()) / 2.0;
    if (horizontal == QLatin1String("left"))
        x = picture.left() + margin;
    else if (horizontal == QLatin1String("right"))
        x = picture.right() - margin - size.width();

    double y = picture.top() + (picture.height() - size.height()) / 2.0;
    if (vertical == QLatin1String("top"))
        y = picture.top() + margin;
    else if (vertical == QLatin1String("bottom"))
        y = picture.bottom() - std::max(margin, compact ? 52.0 : 74.0) - size.height();
    return {x, y};
}

bool isOpenableUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace overlay_layout
