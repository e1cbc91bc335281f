/*
 * Maps a find kind to its lower-case name and builds an entry's result key from that name and the
 * id of the deepest element its target addresses.
 */
#include "course_find_entry.h"

QString courseFindKindName(CourseFindKind kind)
{
    switch (kind) {
    case CourseFindKind::course:
        return QStringLiteral("course");
    case CourseFindKind::chapter:
        return QStringLiteral("chapter");
    case CourseFindKind::lesson:
        return QStringLiteral("lesson");
    case CourseFindKind::video:
        return QStringLiteral("video");
    case CourseFindKind::resource:
        return QStringLiteral("resource");
    }
    // Reached only by a number cast to the enum that matches none of its values; the name is then
    // empty.
    return {};
}

QString CourseFindEntry::resultKey() const
{
    const QString id = target.itemId ? *target.itemId
        : target.lessonId            ? *target.lessonId
        : target.chapterId           ? *target.chapterId
                                     : target.courseId;
    return QStringLiteral("course_find_result_") + courseFindKindName(kind) + u'_' + id;
}
