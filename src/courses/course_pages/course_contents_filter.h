#pragma once

#include "courses/catalogue/chapter.h"

#include <QList>

// One row of the contents panel's flat list: a chapter header, a lesson title, a video or a
// document, each pointing into the full chapter list.
struct CourseContentsRow {
    enum class Kind { chapter, lesson, video, document };
    Kind kind = Kind::chapter;
    int chapter = 0;        // index in the full list; the shown number is chapter + 1
    int lesson = -1;        // index in the chapter's lessons
    int item = -1;          // index in the lesson's parts or resources
    int number = 0;         // documents: counted among the lesson's matching ones, from 1
    bool lastInChapter = false;

    bool operator==(const CourseContentsRow &) const = default;
};

// The contents panel's view of a course for a filter. With an empty filter everything matches;
// otherwise a video matches when its name or its lesson's title contains the filter, a document
// when its name does, after lower-casing both sides (diacritics are not folded). Chapters and
// lessons without a match are left out; chapters keep their number from the full list.
QList<CourseContentsRow> filterCourseContents(const QList<Chapter> &chapters, const QString &filter);
