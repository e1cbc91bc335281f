/*
 * Feeds a searchable list of course entries and keeps the matching rows in step with it. Both feed
 * overloads reduce a state to courses, contents, a message and a loading flag; feedBuilt rebuilds
 * the entries only when the courses or contents differ. Changes to entries or query end in notify,
 * which refreshes the result model before announcing the change. The model stores positions into
 * the controller's entries, not copies, so it has to be refreshed whenever they are replaced.
 */
#include "course_find_controller.h"

#include "courses/course_pages/course_content_controller.h"
#include "course_find_fold.h"
#include "courses/dashboard/course_list_controller.h"

#include <algorithm>

CourseFindResultListModel::CourseFindResultListModel(CourseFindController &controller)
    : AbstractListModel({{KindRole, "kind"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {KeyRole, "key"}},
                        &controller),
      m_controller(controller)
{
}

// Turns the old rows into the new ones without a model reset: cut the tail, rewrite one span, then
// append. With unchanged entries, going from 2, 5, 7, 9 to 2, 7, 9 removes row 3, leaving 2, 5, 7,
// and then rewrites rows 1 and 2.
void CourseFindResultListModel::refresh()
{
    const QList<int> &rows =
        m_search.run(m_controller.entries(), m_controller.foldedQuery(), m_controller.entriesVersion());
    const qsizetype before = m_rows.size();
    const qsizetype after = rows.size();
    const qsizetype common = std::min(before, after);
    // With new entries the same position may be another entry: every kept row changes.
    const bool sameEntries = m_rowsEntriesVersion == m_controller.entriesVersion();
    m_rowsEntriesVersion = m_controller.entriesVersion();

    if (after < before) {
        beginRemoveRows({}, int(after), int(before - 1));
        m_rows.resize(after);
        endRemoveRows();
    }
    qsizetype first = 0;
    qsizetype last = common - 1;
    // Trims equal rows from both ends, so only the span between the first and last difference is
    // signalled. If every kept row matches, first passes last and nothing is sent.
    if (sameEntries) {
        while (first < common && rows[first] == m_rows[first])
            ++first;
        while (last >= first && rows[last] == m_rows[last])
            --last;
    }
    if (first <= last) {
        std::copy(rows.begin() + first, rows.begin() + last + 1, m_rows.begin() + first);
        emit dataChanged(index(int(first)), index(int(last)));
    }
    if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        m_rows.append(rows.mid(before));
        endInsertRows();
    }
    if (after != before)
        emit countChanged();
}

const CourseFindEntry *CourseFindResultListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const QList<CourseFindEntry> &entries = m_controller.entries();
    const int position = m_rows[row];
    // Until refresh() has finished, m_rows can hold positions from a longer, earlier list; those
    // give null instead of reading past the end.
    return position < entries.size() ? &entries[position] : nullptr;
}

QVariant CourseFindResultListModel::roleData(int row, int role) const
{
    const CourseFindEntry *entry = entryAt(row);
    if (!entry)
        return {};
    switch (role) {
    case KindRole:
        return int(entry->kind);
    case TitleRole:
        return entry->title;
    case SubtitleRole:
        return entry->subtitle;
    case KeyRole:
        return entry->resultKey();
    default:
        return {};
    }
}

// The model gets a controller that is still being constructed, so its constructor may keep the
// reference but must not call through it.
CourseFindController::CourseFindController(QObject *parent)
    : QObject(parent), m_results(new CourseFindResultListModel(*this))
{
}

void CourseFindController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_foldedQuery = foldForSearchAscii(m_query);
    // Judged on the folded text, so a query that folds to nothing counts as empty.
    m_queryIsEmpty = m_foldedQuery.isEmpty();
    notify();
}

void CourseFindController::setEntries(QList<CourseFindEntry> entries, std::optional<QString> message, bool loading)
{
    m_entries = std::move(entries);
    // The new version tells refresh() that equal positions no longer mean equal entries.
    ++m_entriesVersion;
    // Entries set directly have no known source, so the next feedBuilt has to rebuild. feedBuilt
    // records its own source after this call for the same reason.
    m_builtFrom.reset();
    m_message = std::move(message);
    m_loading = loading;
    notify();
}

void CourseFindController::notify()
{
    m_results->setLoading(m_loading);
    // Refreshed before changed() goes out, so a handler reading the results finds the new rows.
    m_results->refresh();
    emit changed();
}

void CourseFindController::feedBuilt(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents,
                                     std::optional<QString> message, bool loading)
{
    // Equal records are mostly the very same shared lists, which compare at once.
    if (m_builtFrom && m_builtFrom->first == courses && m_builtFrom->second == contents) {
        if (message == m_message && loading == m_loading)
            return;
        // The entries and their version stay, so refresh() leaves matching rows alone.
        m_message = std::move(message);
        m_loading = loading;
        notify();
        return;
    }
    // The list being replaced lends its memory to the new one.
    QList<CourseFindEntry> entries = std::move(m_entries);
    // Leaves the member definitely empty during the rebuild, not merely moved from.
    m_entries = {};
    rebuildEntries(entries, courses, contents);
    setEntries(std::move(entries), std::move(message), loading);
    m_builtFrom.emplace(courses, contents);
}

void CourseFindController::feed(const CourseListState &state)
{
    if (const auto *loaded = std::get_if<CourseListLoaded>(&state)) {
        feedBuilt(loaded->courses, loaded->contents, loaded->indexMessage,
                  loaded->indexStatus == CourseFindIndexStatus::loading);
    } else if (const auto *error = std::get_if<CourseListError>(&state)) {
        feedBuilt({}, {}, error->message, false);
    } else if (const auto *ended = std::get_if<CourseListSessionEnded>(&state)) {
        feedBuilt({}, {}, ended->message, false);
    } else {
        // Initial is reported as loading too, so the time before the first request looks like
        // waiting and not like an empty result.
        feedBuilt({}, {}, std::nullopt, true);
    }
}

void CourseFindController::feed(const CourseItem &course, const CourseContentState &state)
{
    // The course is fed in every state; without loaded chapters it goes in alone, with the error
    // message or the loading flag.
    const QList<CourseItem> courses{course};
    if (const auto *loaded = std::get_if<CourseContentLoaded>(&state)) {
        feedBuilt(courses, {{course.id, loaded->chapters}}, std::nullopt, false);
    } else if (const auto *error = std::get_if<CourseContentError>(&state)) {
        feedBuilt(courses, {}, error->message, false);
    } else {
        feedBuilt(courses, {}, std::nullopt, true);
    }
}

void CourseFindController::feedFromCourseList(CourseListController *controller)
{
    // A null controller leaves the previous entries and message as they are.
    if (controller)
        feed(controller->state());
}

void CourseFindController::feedFromCourseContent(const CourseItem &course, CourseContentController *controller)
{
    // Here a null controller still replaces what was fed before: the course goes in with a
    // default-constructed state.
    feed(course, controller ? controller->state() : CourseContentState{});
}

CourseFindChoice CourseFindController::choice(int row) const
{
    const CourseFindEntry *entry = m_results->entryAt(row);
    if (!entry)
        return {};
    // The course is copied out of the entry, so the choice stays usable after the entries are
    // rebuilt. A row without an entry has already returned a choice whose valid is false.
    return {true, *entry->course, entry->target};
}
