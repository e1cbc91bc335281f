/*
 * Answers, for the marks on the course pages, whether a target handed over by QML lights them.
 * Each call turns the loose QVariant into an optional CourseFindTarget through one helper and then
 * asks that target, so no target means no mark. Nothing is kept between calls.
 */
#include "course_targets.h"

#include "courses/find/course_find_target.h"

namespace {

// kindOf casts CourseFindKind straight to int and pages compare the number with Kind, so enums
// that drift apart have to stop the build here.
static_assert(int(CourseTargets::Course) == int(CourseFindKind::course)
              && int(CourseTargets::Chapter) == int(CourseFindKind::chapter)
              && int(CourseTargets::Lesson) == int(CourseFindKind::lesson)
              && int(CourseTargets::Video) == int(CourseFindKind::video)
              && int(CourseTargets::Resource) == int(CourseFindKind::resource));

std::optional<CourseFindTarget> read(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<CourseFindTarget>())
        return value.value<CourseFindTarget>();
    // QML hands over JS objects as QJSValue; toMap() through QVariant copes with both forms.
    QVariant plain = value;
    if (plain.canConvert<QVariantMap>() && plain.typeId() != QMetaType::QVariantMap)
        plain = plain.toMap();
    return CourseFindTarget::fromVariant(plain);
}

} // namespace

bool CourseTargets::marksCourseHeader(const QVariant &target)
{
    const auto t = read(target);
    return t && t->marksCourseHeader();
}

bool CourseTargets::marksChapter(const QVariant &target, const QString &chapterId)
{
    const auto t = read(target);
    return t && t->marksChapter(chapterId);
}

bool CourseTargets::marksLesson(const QVariant &target, const QString &chapterId, const QString &lessonId)
{
    const auto t = read(target);
    return t && t->marksLesson(chapterId, lessonId);
}

bool CourseTargets::marksItem(const QVariant &target, const QString &itemId)
{
    const auto t = read(target);
    return t && t->marksItem(itemId);
}

QString CourseTargets::markedLesson(const QVariant &target, const QString &chapterId)
{
    const auto t = read(target);
    // A target need not name a lesson, so lessonId is tested before it is dereferenced;
    // marksLesson then gets the target's own lesson together with the chapter asked about.
    return t && t->lessonId && t->marksLesson(chapterId, *t->lessonId) ? *t->lessonId : QString();
}

int CourseTargets::kindOf(const QVariant &target)
{
    const auto t = read(target);
    // 0 is a real kind (course), so callers must test for -1, not for zero; a video target gives
    // 3.
    return t ? int(t->kind) : -1;
}
