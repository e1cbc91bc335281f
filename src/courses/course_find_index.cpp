/*
 * Flattens the courses and their contents into one list of findable entries, then ranks those
 * entries against a typed query. buildEntries does the folding of names and descriptions up front,
 * so searchInto folds just the query and compares ASCII bytes. Matches travel as positions into
 * the entry list, so a result has meaning only beside the very list that was searched. search
 * wraps searchInto with buffers of its own and copies the matched entries out.
 */
#include "course_find_index.h"

#include "course_find_fold.h"

#include <algorithm>
#include <string_view>

namespace {

const QString kDot = QStringLiteral(" · ");

CourseFindEntry entry(CourseFindKind kind, QString title, QString subtitle, const CourseItem &course,
                      CourseFindTarget target, QByteArray foldedTitle, QByteArray searchText)
{
    return CourseFindEntry{kind, std::move(title), std::move(subtitle), course, std::move(target),
                           std::move(foldedTitle), std::move(searchText)};
}

} // namespace

QList<CourseFindEntry> buildEntries(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents)
{
    // Subtitles repeat the names of the enclosing course, chapter and lesson: each name is folded
    // once and the search texts are joined from folded parts.
    QList<CourseFindEntry> out;
    for (const CourseItem &course : courses) {
        const QByteArray courseName = foldForSearchAscii(course.name);
        const QString courseSubtitle = course.trainerName.isEmpty()
            ? QStringLiteral("Khóa học")
            : QStringLiteral("Khóa học · GV: ") + course.trainerName;
        // The trainer line and the description can be found through the course's own entry alone;
        // the entries below it take in just the course name.
        out.append(entry(CourseFindKind::course, course.name, courseSubtitle, course,
                         CourseFindTarget{course.id, CourseFindKind::course, {}, {}, {}}, courseName,
                         joinFolded({courseName, foldForSearchAscii(courseSubtitle),
                                     foldForSearchAscii(course.description)})));
        // A course whose contents are not in the map still gets its own entry, but nothing inside
        // it can be found until the entries are built again with them.
        const auto found = contents.constFind(course.id);
        if (found == contents.cend())
            continue;
        for (const Chapter &chapter : *found) {
            const QByteArray chapterName = foldForSearchAscii(chapter.name);
            out.append(entry(CourseFindKind::chapter, chapter.name, course.name, course,
                             CourseFindTarget{course.id, CourseFindKind::chapter, chapter.id, {}, {}}, chapterName,
                             joinFolded({chapterName, courseName, foldForSearchAscii(chapter.description)})));
            const QString lessonSubtitle = course.name + kDot + chapter.name;
            for (const Lesson &lesson : chapter.lessons) {
                const QByteArray lessonTitle = foldForSearchAscii(lesson.title);
                out.append(entry(CourseFindKind::lesson, lesson.title, lessonSubtitle, course,
                                 CourseFindTarget{course.id, CourseFindKind::lesson, chapter.id, lesson.id, {}},
                                 lessonTitle, joinFolded({lessonTitle, courseName, chapterName})));
                const QString itemSubtitle = lessonSubtitle + kDot + lesson.title;
                // Joined once per lesson, because all its videos and documents share the same
                // place in the course.
                const QByteArray itemPlace = joinFolded({courseName, chapterName, lessonTitle});
                for (const VideoPart &part : lesson.parts) {
                    const QByteArray name = foldForSearchAscii(part.name);
                    out.append(entry(CourseFindKind::video, part.name, itemSubtitle, course,
                                     CourseFindTarget{course.id, CourseFindKind::video, chapter.id, lesson.id, part.id},
                                     name, joinFolded({name, itemPlace})));
                }
                for (const LessonResource &resource : lesson.resources) {
                    const QByteArray name = foldForSearchAscii(resource.name);
                    out.append(entry(CourseFindKind::resource, resource.name, itemSubtitle, course,
                                     CourseFindTarget{course.id, CourseFindKind::resource, chapter.id, lesson.id,
                                                      resource.id},
                                     name, joinFolded({name, itemPlace})));
                }
            }
        }
    }
    return out;
}

void searchInto(const QList<CourseFindEntry> &entries, const QString &query, std::vector<CourseFindMatch> &scratch,
                QList<int> &result)
{
    result.clear();
    scratch.clear();
    const QByteArray q = foldForSearchAscii(query);
    // A query of only spaces or punctuation folds to nothing and so finds nothing, instead of
    // matching every entry.
    if (q.isEmpty())
        return;
    // This view and the words cut from it point into q, which must stay alive and unchanged until
    // the scan is over.
    const std::string_view whole(q.constData(), size_t(q.size()));

    // The words of the query, longest first: the rarest word rules most entries out soonest.
    std::string_view words[32];
    size_t wordCount = 0;
    // Words past the 32nd go here, so a query of usual length allocates nothing for its words.
    // They are not sorted and are tried last.
    std::vector<std::string_view> more;
    // Folded text has single spaces and none at the ends, so no word is empty. For "ab c" the
    // words end at 2 and at 4 (no further space, so the size is taken); start then becomes 5, past
    // the size, and the loop stops.
    for (size_t start = 0; start <= whole.size();) {
        const size_t end = std::min(whole.find(' ', start), whole.size());
        const std::string_view word = whole.substr(start, end - start);
        if (wordCount < std::size(words))
            words[wordCount++] = word;
        else
            more.push_back(word);
        start = end + 1;
    }
    std::sort(words, words + wordCount, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });

    for (int i = 0; i < entries.size(); ++i) {
        const CourseFindEntry &e = entries[i];
        const std::string_view text(e.searchText.constData(), size_t(e.searchText.size()));
        // Words are looked for as substrings, in any order, so "oan to" finds "toan". The first
        // missing word ends both loops.
        bool all = true;
        for (size_t w = 0; all && w < wordCount; ++w)
            all = text.find(words[w]) != std::string_view::npos;
        for (size_t w = 0; all && w < more.size(); ++w)
            all = text.find(more[w]) != std::string_view::npos;
        if (!all)
            continue;
        const std::string_view title(e.foldedTitle.constData(), size_t(e.foldedTitle.size()));
        // For the query "toan", the title "toan" scores 0, "toan cao cap" 1 and "hoc toan" 2. An
        // entry scores 3 when its words are scattered or stand only in the rest of its search
        // text.
        const int score = title == whole ? 0 : title.starts_with(whole) ? 1 : title.find(whole) != title.npos ? 2 : 3;
        scratch.push_back({i, score});
    }

    auto better = [&entries](const CourseFindMatch &a, const CourseFindMatch &b) {
        if (a.score != b.score)
            return a.score < b.score;
        const CourseFindEntry &x = entries[a.entry];
        const CourseFindEntry &y = entries[b.entry];
        // Kinds rank in the order the enum gives them.
        if (x.kind != y.kind)
            return x.kind < y.kind;
        return x.foldedTitle < y.foldedTitle; // ASCII bytes: code-unit order
    };
    // Only the first `keep` places get sorted, so a broad query does not pay for ordering every
    // match. The sort is not stable: entries equal in score, kind and title come in no set order.
    const auto keep = std::min<size_t>(scratch.size(), kCourseFindResultLimit);
    std::partial_sort(scratch.begin(), scratch.begin() + keep, scratch.end(), better);
    result.reserve(qsizetype(keep));
    for (size_t i = 0; i < keep; ++i)
        result.append(scratch[i].entry);
}

QList<CourseFindEntry> search(const QList<CourseFindEntry> &entries, const QString &query)
{
    std::vector<CourseFindMatch> scratch;
    QList<int> positions;
    searchInto(entries, query, scratch, positions);
    QList<CourseFindEntry> out;
    out.reserve(positions.size());
    for (int position : positions)
        out.append(entries[position]);
    return out;
}
