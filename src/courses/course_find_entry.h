#pragma once

#include "course_find_target.h"
#include "course_item.h"

#include <QByteArray>
#include <QString>

// One thing the course find can lead to: a course, chapter, lesson, video or document. Built
// only by buildEntries.
struct CourseFindEntry {
    CourseFindKind kind = CourseFindKind::course;
    QString title;
    QString subtitle;
    CourseItem course;
    CourseFindTarget target;
    // foldForSearch(title), and of title + " " + subtitle + " " + extra (ASCII, see course_find_fold.h).
    QByteArray foldedTitle;
    QByteArray searchText;

    // "course_find_result_<kind>_<id>": the id is the first present of item, lesson, chapter, course.
    QString resultKey() const;
};

// The kind's name as the result keys write it.
QString courseFindKindName(CourseFindKind kind);
