#pragma once

#include "courses/course_pages/course_content_controller.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

// What the `/player` route is given: who watches, and which video of which course; and the course
// page's contents when the student came from there, so the table of contents needs no second fetch.
struct PlayerArgs {
    QString userId;
    QString courseId;
    QString videoId;
    QString title; // as listed in the course; may be empty
    QPointer<CourseContentController> content; // may be absent, or of another course
    QString courseName; // for the desktop's media controls; may be empty

    bool operator==(const PlayerArgs &) const = default;

    // Route arguments travel through QML as a map with these keys.
    static PlayerArgs fromVariantMap(const QVariantMap &map)
    {
        return {map.value(QStringLiteral("userId")).toString(), map.value(QStringLiteral("courseId")).toString(),
                map.value(QStringLiteral("videoId")).toString(), map.value(QStringLiteral("title")).toString(),
                qobject_cast<CourseContentController *>(map.value(QStringLiteral("content")).value<QObject *>()),
                map.value(QStringLiteral("courseName")).toString()};
    }
    QVariantMap toVariantMap() const
    {
        QVariantMap map{{QStringLiteral("userId"), userId},
                        {QStringLiteral("courseId"), courseId},
                        {QStringLiteral("videoId"), videoId},
                        {QStringLiteral("title"), title},
                        {QStringLiteral("courseName"), courseName}};
        if (content)
            map.insert(QStringLiteral("content"), QVariant::fromValue<QObject *>(content.data()));
        return map;
    }
};
