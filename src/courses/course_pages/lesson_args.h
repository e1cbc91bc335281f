#pragma once

#include "course_content_controller.h"

#include "accounts/user_session.h"
#include "courses/catalogue/chapter.h"
#include "courses/catalogue/course_item.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the `/lesson-videos` route is given: the student, the course, the chapter and the lesson
// to show, the video or document to bring into view (empty for none), and the course page's
// contents, passed on to the player page.
struct LessonArgs {
    Q_GADGET
    QML_VALUE_TYPE(lessonArgs)
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString courseId READ courseId CONSTANT)
    Q_PROPERTY(QString courseName READ courseName CONSTANT)
    Q_PROPERTY(QString chapterId READ chapterId CONSTANT)
    Q_PROPERTY(QString lessonId READ lessonId CONSTANT)
    Q_PROPERTY(QString lessonTitle READ lessonTitle CONSTANT)
    Q_PROPERTY(QString focusItemId MEMBER focusItemId CONSTANT)

public:
    UserSession session;
    CourseItem course;
    Chapter chapter;
    Lesson lesson;
    QString focusItemId;
    QPointer<CourseContentController> content;

    QString userId() const { return session.idUser; }
    QString courseId() const { return course.id; }
    QString courseName() const { return course.name; }
    QString chapterId() const { return chapter.id; }
    QString lessonId() const { return lesson.id; }
    QString lessonTitle() const { return lesson.title; }

    bool operator==(const LessonArgs &) const = default;
};
