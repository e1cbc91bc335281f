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
    // The tile's title: the name, and the duration in brackets when there is one.
    QString title() const;
    // `number` counts chapters from 1 in the full list.
    QVariantMap toVariantMap(int number) const;

    bool operator==(const Chapter &other) const = default;
};
