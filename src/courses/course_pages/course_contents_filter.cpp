/*
 * Flattens nested chapters into rows that meet the filter. The rows hold indexes, so they are
 * valid only with the chapter list they were made from.
 */
#include "course_contents_filter.h"

QList<CourseContentsRow> filterCourseContents(const QList<Chapter> &chapters, const QString &filter)
{
    using Kind = CourseContentsRow::Kind;
    const QString needle = filter.trimmed().toLower();
    auto matches = [&needle](const QString &text) { return needle.isEmpty() || text.toLower().contains(needle); };

    QList<CourseContentsRow> rows;
    for (int c = 0; c < chapters.size(); ++c) {
        const Chapter &chapter = chapters[c];
        // While rows.size() still equals this, the chapter has no header row; one is added with
        // its first matching lesson.
        const qsizetype header = rows.size();
        for (int l = 0; l < chapter.lessons.size(); ++l) {
            const Lesson &lesson = chapter.lessons[l];
            const bool titleMatches = matches(lesson.title);
            QList<CourseContentsRow> items;
            for (int v = 0; v < lesson.parts.size(); ++v) {
                if (titleMatches || matches(lesson.parts[v].name))
                    items.append({Kind::video, c, l, v});
            }
            // If documents 0 and 2 match, they keep items 0 and 2 but get numbers 1 and 2.
            int documents = 0;
            for (int d = 0; d < lesson.resources.size(); ++d) {
                if (matches(lesson.resources[d].name))
                    items.append({Kind::document, c, l, d, ++documents});
            }
            // This also drops a lesson that has no videos or documents, even when its title
            // matches.
            if (items.isEmpty())
                continue;
            if (rows.size() == header)
                rows.append({Kind::chapter, c});
            rows.append({Kind::lesson, c, l});
            rows.append(items);
        }
        // Without this check an empty chapter would mark the previous chapter's row, or call
        // last() on an empty list.
        if (rows.size() > header)
            rows.last().lastInChapter = true;
    }
    return rows;
}
