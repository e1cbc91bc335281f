#pragma once

#include "lesson.h"

struct Chapter {
    QString id;
    QString courseId;
    QString name;
    QString description;
    QList<Lesson> lessons;
    QString duration;

    static Chapter fromJson(const QJsonObject &object);
    // `number` counts chapters from 1 in the full list.
    QVariantMap toVariantMap(int number) const;

    bool operator==(const Chapter &other) const;
};

// Page form of a whole course content, chapters numbered from 1.
QVariantList chaptersToVariantList(const QList<Chapter> &chapters);
