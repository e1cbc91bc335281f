#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a content address points at. The order ranks find results and drives dispatch.
enum class CourseFindKind { course = 0, chapter = 1, lesson = 2, video = 3, resource = 4 };

// The address of one element of a course. Pages read `kind` against CourseTargets.Kind and get
// an absent id as the empty text.
struct CourseFindTarget {
    Q_GADGET
    QML_VALUE_TYPE(courseFindTarget)
    Q_PROPERTY(QString courseId MEMBER courseId CONSTANT)
    Q_PROPERTY(int kind READ kindNumber CONSTANT)
    Q_PROPERTY(QString chapterId READ chapterIdText CONSTANT)
    Q_PROPERTY(QString lessonId READ lessonIdText CONSTANT)
    Q_PROPERTY(QString itemId READ itemIdText CONSTANT)

public:
    QString courseId;
    CourseFindKind kind = CourseFindKind::course;
    std::optional<QString> chapterId;
    std::optional<QString> lessonId;
    std::optional<QString> itemId;

    // Page form: {courseId, kind (int), chapterId, lessonId, itemId}, absent ids left out.
    QVariantMap toVariantMap() const;
    // None for anything that is not a map with a known kind.
    static std::optional<CourseFindTarget> fromVariant(const QVariant &value);

    // Which marks of the course pages this target lights up.
    bool marksCourseHeader() const { return kind == CourseFindKind::course; }
    bool marksChapter(const QString &chapter) const;
    bool marksLesson(const QString &chapter, const QString &lesson) const;
    bool marksItem(const QString &id) const;

    int kindNumber() const { return int(kind); }
    QString chapterIdText() const { return chapterId.value_or(QString()); }
    QString lessonIdText() const { return lessonId.value_or(QString()); }
    QString itemIdText() const { return itemId.value_or(QString()); }

    bool operator==(const CourseFindTarget &) const = default;
};
