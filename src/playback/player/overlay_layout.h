#pragma once

#include "playback/stream/overlay_banner.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

// Which banners show at a moment and where they sit over the picture.
namespace overlay_layout {

// In list order, the banners with start <= t < end at `positionMs` (start raised to 0 when
// negative); at most two when compact; then the dismissed ones are left out.
QList<OverlayBanner> activeBanners(const QList<OverlayBanner> &banners, qint64 positionMs, bool compact,
                                   const QSet<QString> &dismissed);

// The 16:9 picture rectangle centred inside an area.
QRectF pictureRect(const QSizeF &area);

// Top-left corner of a banner of `size` aligned by its position inside the picture rectangle,
// with a margin of 8 (compact) or 16; bottom positions keep at least 52 / 74 below them so the
// banner clears the control bar.
QPointF bannerOrigin(const QSizeF &area, const QSizeF &size, const QString &position, bool compact);

// Only absolute http and https addresses are handed to the browser.
bool isOpenableUrl(const QString &url);

} // namespace overlay_layout
