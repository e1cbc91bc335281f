#pragma once

#include "overlay_banner.h"
#include "playback/video/stream_headers.h"

#include <QList>
#include <QString>

// What the player needs to open one lesson video: the playlist, the headers every media request
// must carry, and the banners of the page.
struct ResolvedStream {
    QString streamUrl;
    QString tokenTwo; // also the token of the watch-time reports
    QString videoId;
    QString idVideoPlay;
    QString courseId;
    StreamHeaders headers; // Cookie, Referer, User-Agent, in this order
    QList<OverlayBanner> overlays;

    bool operator==(const ResolvedStream &) const = default;
};
