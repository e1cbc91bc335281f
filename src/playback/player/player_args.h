#pragma once

#include <QString>
#include <QVariantMap>

// What the `/player` route is given: who watches, and which video of which course.
struct PlayerArgs {
    QString userId;
    QString courseId;
    QString videoId;
    QString title; // as listed in the course; may be empty

    bool operator==(const PlayerArgs &) const = default;

    // Route arguments travel through QML as a map with these four keys.
    static PlayerArgs fromVariantMap(const QVariantMap &map)
    {
        return {map.value(QStringLiteral("userId")).toString(), map.value(QStringLiteral("courseId")).toString(),
                map.value(QStringLiteral("videoId")).toString(), map.value(QStringLiteral("title")).toString()};
    }
    QVariantMap toVariantMap() const
    {
        return {{QStringLiteral("userId"), userId},
                {QStringLiteral("courseId"), courseId},
                {QStringLiteral("videoId"), videoId},
                {QStringLiteral("title"), title}};
    }
};
