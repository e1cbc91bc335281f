/*
 * Flattens courses and their chapters into one list of find entries, and runs one-off searches
 * over such a list. A rebuild first counts the entries to reserve room, then walks course,
 * chapter, lesson and item, and each step appends an entry plus its folded text to one growing
 * buffer. Entries hold only offsets into that buffer until the walk ends, when each one receives a
 * shared reference to it. An entry's search text is therefore unreadable before the final loop has
 * run.
 */
#include "course_find_index.h"

#include "course_find_fold.h"
#include "course_find_search.h"

namespace {

const QString kDot = QStringLiteral(" · ");

// Must follow the same walk as rebuildEntries, so that one reserve covers the whole list. One
// course with one chapter of two lessons, each with three videos and one document, gives 1 + (1 +
// 2) + 2 * 4 = 12.
qsizetype entryCount(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents)
{
    qsizetype count = courses.size();
    for (const CourseItem &course : courses) {
        const auto found = contents.constFind(course.id);
        if (found == contents.cend())
            continue;
        for (const Chapter &chapter : *found) {
            count += 1 + chapter.lessons.size();
            for (const Lesson &lesson : chapter.lessons)
                count += lesson.parts.size() + lesson.resources.size();
        }
    }
    return count;
}

// Appends one entry. Its search text, the folded title followed by the folded rest, goes to the
// end of `texts`, which the entries take once it is complete; the parts are joined here, since
// appendFolded would also put a space after the previous entry's text.
void add(QList<CourseFindEntry> &out, QByteArray &texts, CourseFindKind kind, const QString &title,
         const QString &subtitle, const std::shared_ptr<const CourseItem> &course, CourseFindTarget target,
         QByteArrayView foldedTitle, std::initializer_list<QByteArrayView> rest)
{
    const qsizetype offset = texts.size();
    texts.append(foldedTitle);
    for (QByteArrayView part : rest) {
        if (part.isEmpty())
            continue;
        // Compares with this entry's start, not with zero: when the title folds to nothing, the
        // first part written gets no leading space.
        if (texts.size() > offset)
            texts.append(' ');
        texts.append(part);
    }
    // With 20 bytes already in the buffer, title "dai so" and rest "toan 10" store offset 20, text
    // size 14 and title size 6. The empty braces leave the entry's buffer unset for now.
    out.append(CourseFindEntry{kind, title, subtitle, course, std::move(target), {}, int(offset),
                               int(texts.size() - offset), int(foldedTitle.size())});
}

} // namespace

void rebuildEntries(QList<CourseFindEntry> &out, const QList<CourseItem> &courses,
                    const QHash<QString, QList<Chapter>> &contents)
{
    // Subtitles repeat the names of the enclosing course, chapter and lesson: each name is folded
    // once and the search texts are joined from folded parts. One course record serves all the
    // entries of its course.
    QByteArray texts = out.isEmpty() ? QByteArray() : out.constFirst().texts;
    // The old entries share the buffer taken above, so they have to go first: emptying it while
    // they still held it would detach into a new block and lose the memory meant for reuse.
    out.clear();
    texts.resize(0);
    out.reserve(entryCount(courses, contents));
    QByteArray itemName;
    for (const CourseItem &item : courses) {
        const auto course = std::make_shared<const CourseItem>(item);
        const QByteArray courseName = foldForSearchAscii(item.name);
        const QString courseSubtitle = item.trainerName.isEmpty() ? QStringLiteral("Khóa học")
                                                                  : QStringLiteral("Khóa học · GV: ") + item.trainerName;
        // The subtitle is searched too: "Khóa học · GV: An" folds to "khoa hoc gv an", so a
        // trainer's name finds the course, and "khoa hoc" matches every course entry.
        add(out, texts, CourseFindKind::course, item.name, courseSubtitle, course,
            CourseFindTarget{item.id, CourseFindKind::course, {}, {}, {}}, courseName,
            {foldForSearchAscii(courseSubtitle), foldForSearchAscii(item.description)});
        const auto found = contents.constFind(item.id);
        if (found == contents.cend())
            continue;
        for (const Chapter &chapter : *found) {
            const QByteArray chapterName = foldForSearchAscii(chapter.name);
            add(out, texts, CourseFindKind::chapter, chapter.name, item.name, course,
                CourseFindTarget{item.id, CourseFindKind::chapter, chapter.id, {}, {}}, chapterName,
                {courseName, foldForSearchAscii(chapter.description)});
            const QString lessonSubtitle = item.name + kDot + chapter.name;
            for (const Lesson &lesson : chapter.lessons) {
                const QByteArray lessonTitle = foldForSearchAscii(lesson.title);
                // The dot in the subtitle folds to a separator, so the folded course and chapter
                // names joined by a space equal the folded subtitle.
                add(out, texts, CourseFindKind::lesson, lesson.title, lessonSubtitle, course,
                    CourseFindTarget{item.id, CourseFindKind::lesson, chapter.id, lesson.id, {}}, lessonTitle,
                    {courseName, chapterName});
                const QString itemSubtitle = lessonSubtitle + kDot + lesson.title;
                // Shared by all the videos and documents of the lesson, for example "toan 10 dai
                // so tap hop".
                QByteArray itemPlace = courseName;
                appendFolded(itemPlace, chapterName);
                appendFolded(itemPlace, lessonTitle);
                for (const VideoPart &part : lesson.parts) {
                    // Emptied first, because appendFolded puts a space before text added to a
                    // non-empty buffer.
                    itemName.resize(0);
                    appendFolded(itemName, part.name);
                    add(out, texts, CourseFindKind::video, part.name, itemSubtitle, course,
                        CourseFindTarget{item.id, CourseFindKind::video, chapter.id, lesson.id, part.id}, itemName,
                        {itemPlace});
                }
                for (const LessonResource &resource : lesson.resources) {
                    itemName.resize(0);
                    appendFolded(itemName, resource.name);
                    add(out, texts, CourseFindKind::resource, resource.name, itemSubtitle, course,
                        CourseFindTarget{item.id, CourseFindKind::resource, chapter.id, lesson.id, resource.id},
                        itemName, {itemPlace});
                }
            }
        }
    }
    // Handed out only now: had the entries shared the buffer during the walk, the next append
    // would have had to copy all of it. These assignments only add references.
    for (CourseFindEntry &entry : out)
        entry.texts = texts;
}

QList<CourseFindEntry> buildEntries(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents)
{
    QList<CourseFindEntry> out;
    rebuildEntries(out, courses, contents);
    return out;
}

QList<CourseFindEntry> search(const QList<CourseFindEntry> &entries, const QString &query)
{
    CourseFindSearch finder;
    QList<CourseFindEntry> out;
    // A new finder has no earlier matches to narrow, so it scans every entry even though version 0
    // equals its initial version. A query that folds to nothing gives an empty list.
    for (int position : finder.run(entries, foldForSearchAscii(query), 0))
        out.append(entries[position]);
    return out;
}
