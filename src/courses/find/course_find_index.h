#pragma once

#include "courses/catalogue/chapter.h"
#include "course_find_entry.h"

#include <QHash>
#include <QList>

// The entries of the owned courses, depth first: each course, then for a course whose chapters
// `contents` holds, each chapter, its lessons, and each lesson's videos then documents.
QList<CourseFindEntry> buildEntries(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents);

// buildEntries into `entries`, which it replaces. When neither `entries` nor their shared texts
// are held elsewhere, their memory is filled again: a fresh list of tens of thousands of entries
// costs more in new memory pages than in building.
void rebuildEntries(QList<CourseFindEntry> &entries, const QList<CourseItem> &courses,
                    const QHash<QString, QList<Chapter>> &contents);

// The best matches of `query` in `entries`, best first, at most kCourseFindResultLimit (see
// CourseFindSearch for the rules).
QList<CourseFindEntry> search(const QList<CourseFindEntry> &entries, const QString &query);
