#pragma once

#include "course_content_controller.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the `/player` route is given: who watches, and which video of which course; and the course
// page's contents when the student came from there, so the table of contents needs no second fetch.
// The lesson page makes it (CourseRouteArgs.player), the playback module reads it.
struct PlayerArgs {
    Q_GADGET
    QML_VALUE_TYPE(playerArgs)
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString courseId MEMBER courseId CONSTANT)
    Q_PROPERTY(QString videoId MEMBER videoId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString courseName MEMBER courseName CONSTANT)

public:
    QString userId;
    QString courseId;
    QString videoId;
    QString title; // as listed in the course; may be empty
    QPointer<CourseContentController> content; // may be absent, or of another course
    QString courseName; // for the desktop's media controls; may be empty

    bool operator==(const PlayerArgs &) const = default;
};
