#pragma once

#include "course_find_target.h"
#include "courses/catalogue/course_item.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// One thing the course find can lead to: a course, chapter, lesson, video or document. Built
// only by buildEntries.
struct CourseFindEntry {
    CourseFindKind kind = CourseFindKind::course;
    QString title;
    QString subtitle;
    // The course the entry belongs to: one record shared by all entries of the course, never null.
    std::shared_ptr<const CourseItem> course;
    CourseFindTarget target;
    // The folded texts live in one buffer shared by all the entries of a build (see
    // course_find_fold.h for their ASCII form): one allocation instead of one per entry, and
    // the per-keystroke scan reads memory in order.
    QByteArray texts;
    int textOffset = 0;
    int textSize = 0;
    int foldedTitleSize = 0;

    // foldForSearch(title + " " + subtitle + " " + extra); it begins with the folded title.
    QByteArrayView searchText() const { return QByteArrayView(texts.constData() + textOffset, textSize); }
    // foldForSearch(title).
    QByteArrayView foldedTitle() const { return searchText().first(foldedTitleSize); }

    // "course_find_result_<kind>_<id>": the id is the first present of item, lesson, chapter, course.
    QString resultKey() const;
};

// The kind's name as the result keys write it.
QString courseFindKindName(CourseFindKind kind);
