/*
 * Walks chapters, lessons and their items once, building page maps from the matches alone. Empty
 * levels are dropped on the way up: a lesson needs a video or document, a chapter needs a lesson.
 */
#include "course_contents_filter.h"

QVariantList filterCourseContents(const QList<Chapter> &chapters, const QString &filter,
                                  const QString &currentVideoId)
{
    const QString needle = filter.trimmed().toLower();
    auto matches = [&needle](const QString &text) { return needle.isEmpty() || text.toLower().contains(needle); };

    QVariantList result;
    for (int c = 0; c < chapters.size(); ++c) {
        const Chapter &chapter = chapters[c];
        QVariantList lessonMaps;
        bool holdsCurrent = false;
        for (const Lesson &lesson : chapter.lessons) {
            // A title match brings in all the lesson's videos, but its documents must still match
            // by their own names.
            const bool titleMatches = matches(lesson.title);
            QVariantList videos;
            for (const VideoPart &part : lesson.parts) {
                if (titleMatches || matches(part.name)) {
                    // The size is read before the append, so shown videos count 1, 2, 3 without
                    // gaps: if only the lesson's third video matches, it is numbered 1.
                    videos.append(part.toVariantMap(videos.size() + 1));
                    // Reached only for shown videos, so a current video that the filter hides does
                    // not mark its chapter.
                    holdsCurrent = holdsCurrent || part.id == currentVideoId;
                }
            }
            QVariantList documents;
            for (const LessonResource &resource : lesson.resources) {
                if (matches(resource.name))
                    documents.append(resource.toVariantMap(documents.size() + 1));
            }
            if (videos.isEmpty() && documents.isEmpty())
                continue;
            lessonMaps.append(QVariantMap{
                {QStringLiteral("id"), lesson.id},
                {QStringLiteral("title"), lesson.title},
                {QStringLiteral("parts"), videos},
                {QStringLiteral("resources"), documents},
            });
        }
        if (lessonMaps.isEmpty())
            continue;
        // The index comes from the full list, so the third chapter stays number 3 even when the
        // first two are left out.
        QVariantMap chapterMap = chapter.toVariantMap(c + 1);
        // Replaces the unfiltered lessons that toVariantMap stored under the same key.
        chapterMap.insert(QStringLiteral("lessons"), lessonMaps);
        chapterMap.insert(QStringLiteral("holdsCurrent"), holdsCurrent);
        result.append(chapterMap);
    }
    return result;
}
