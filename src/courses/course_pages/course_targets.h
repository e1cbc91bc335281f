#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Which marks of the course pages a content address (a CourseFindTarget, or nothing) lights up.
class CourseTargets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // CourseFindKind, for pages.
    enum Kind { Course, Chapter, Lesson, Video, Resource };
    Q_ENUM(Kind)

    using QObject::QObject;

    Q_INVOKABLE static bool marksCourseHeader(const QVariant &target);
    Q_INVOKABLE static bool marksChapter(const QVariant &target, const QString &chapterId);
    Q_INVOKABLE static bool marksLesson(const QVariant &target, const QString &chapterId, const QString &lessonId);
    Q_INVOKABLE static bool marksItem(const QVariant &target, const QString &itemId);
    // The lesson of chapter `chapterId` that the target marks, empty for none.
    Q_INVOKABLE static QString markedLesson(const QVariant &target, const QString &chapterId);
    // CourseFindKind as a number (0 course .. 4 resource), -1 for anything that is not a target.
    Q_INVOKABLE static int kindOf(const QVariant &target);
};
