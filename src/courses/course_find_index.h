#pragma once

#include "chapter.h"
#include "course_find_entry.h"

#include <QHash>
#include <QList>

#include <vector>

// The entries of the owned courses, depth first: each course, then for a course whose chapters
// `contents` holds, each chapter, its lessons, and each lesson's videos then documents.
QList<CourseFindEntry> buildEntries(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents);

// At most this many results, best first.
inline constexpr int kCourseFindResultLimit = 100;

// Positions in `entries` of the best matches of `query`, best first: every word of the folded
// query must be in the entry's search text; ranked by how the folded title meets the whole query
// (equal, starts with it, holds it, neither), then by kind, then by folded title. `scratch` is the
// caller's buffer, reused between keystrokes.
struct CourseFindMatch {
    int entry;
    int score;
};
void searchInto(const QList<CourseFindEntry> &entries, const QString &query, std::vector<CourseFindMatch> &scratch,
                QList<int> &result);

QList<CourseFindEntry> search(const QList<CourseFindEntry> &entries, const QString &query);
