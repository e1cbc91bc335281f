#pragma once

#include "course_detail_args.h"
#include "lesson_args.h"
#include "player_args.h"

#include "courses/find/course_find_choice.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CourseContentController;

// Makes the argument records of the routes the course pages open, from what the pages hold.
class CourseRouteArgs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static CourseDetailArgs courseDetail(const UserSession &session, const CourseItem &course);
    Q_INVOKABLE static CourseDetailArgs courseDetailAt(const UserSession &session, const CourseFindChoice &choice);
    // The lesson `lessonId` of chapter `chapterId` as `content` has loaded it (the contents go
    // along to the player page); nothing when the loaded course has no such lesson.
    Q_INVOKABLE static QVariant lesson(const CourseDetailArgs &course, CourseContentController *content,
                                       const QString &chapterId, const QString &lessonId,
                                       const QString &focusItemId = {});
    Q_INVOKABLE static PlayerArgs player(const LessonArgs &lesson, const QString &videoId, const QString &title);
};
