#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// A banner that the player page wants shown over the video between two times.
struct OverlayBanner {
    QString id;
    double startSeconds = 0;
    double endSeconds = 0;
    QString label; // plain text, never markup
    QString url;
    QString style = QStringLiteral("pill");          // pill, glass or pin
    QString position = QStringLiteral("top-center"); // one of the nine anchors

    bool operator==(const OverlayBanner &) const = default;

    QVariantMap toVariantMap() const;
};

// Banners carried by the page's data-zxr-overlays attribute, sorted by start time. Malformed data
// gives fewer or no banners, never a failure.
QList<OverlayBanner> parseOverlayBanners(const QString &page);
