#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One video of a lesson. `id` is what the player is given.
struct VideoPart {
    QString id;
    QString courseId;
    QString lessonId;
    QString name;
    QString duration;
    int viewState = 0; // 1 in progress, 2 done, anything else not started

    static VideoPart fromJson(const QJsonObject &object);
    // "Video n: name (duration)", n counting the lesson's videos from 1.
    QString rowTitle(int number) const;
    // `number` counts the lesson's videos from 1; it only shapes the row title.
    QVariantMap toVariantMap(int number) const;
    static VideoPart fromVariantMap(const QVariantMap &map);

    bool operator==(const VideoPart &other) const;
};
