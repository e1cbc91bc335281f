#pragma once

#include "overlay_banner.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// What the player needs to open one lesson video: the playlist, the headers every media request
// must carry, and the banners of the page.
struct ResolvedStream {
    QString streamUrl;
    QString tokenTwo; // also the token of the watch-time reports
    QString videoId;
    QString idVideoPlay;
    QString courseId;
    QList<QPair<QString, QString>> headers; // Cookie, Referer, User-Agent, in this order
    QList<OverlayBanner> overlays;

    bool operator==(const ResolvedStream &) const = default;

    QString header(const QString &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key == name)
                return value;
        }
        return {};
    }
    QMap<QString, QString> headerMap() const
    {
        QMap<QString, QString> map;
        for (const auto &[key, value] : headers)
            map.insert(key, value);
        return map;
    }
};
