/*
 * Searches courses and their contents for a query and offers the hits as a list model. Feeding a
 * list or content state replaces the entries, the message and the loading flag together; setting a
 * query replaces only the query. Both then refresh the model and emit the change signal. The model
 * stores no entries, just row indices into the controller's list, so the two must be kept in step.
 */
#include "course_find_controller.h"

#include "course_content_controller.h"
#include "course_find_fold.h"
#include "course_list_controller.h"

CourseFindResultListModel::CourseFindResultListModel(CourseFindController &controller)
    : QAbstractListModel(&controller), m_controller(controller)
{
}

// Must run after each change of the entries or the query: the stored rows are positions in the
// entry list and mean nothing for another one.
void CourseFindResultListModel::refresh()
{
    QList<int> rows;
    rows.reserve(kCourseFindResultLimit);
    searchInto(m_controller.entries(), m_controller.query(), m_scratch, rows);
    // Compared before the move below, after which the size of `rows` can no longer be relied on.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// The pointer leads into the controller's list and holds only until the entries are next replaced.
// A row out of range gives null.
const CourseFindEntry *CourseFindResultListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return &m_controller.entries()[m_rows[row]];
}

int CourseFindResultListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CourseFindResultListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index becomes row -1, which entryAt turns down.
    const CourseFindEntry *entry = entryAt(index.isValid() ? index.row() : -1);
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

QHash<int, QByteArray> CourseFindResultListModel::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {KeyRole, "key"}};
}

CourseFindController::CourseFindController(QObject *parent)
    : QObject(parent), m_results(new CourseFindResultListModel(*this))
{
}

void CourseFindController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Judged on the folded text, so a query of blanks or punctuation such as "?!" counts as empty
    // although the string is not.
    m_queryIsEmpty = foldForSearchAscii(m_query).isEmpty();
    notify();
}

void CourseFindController::setEntries(QList<CourseFindEntry> entries, std::optional<QString> message, bool loading)
{
    m_entries = std::move(entries);
    m_message = std::move(message);
    m_loading = loading;
    // Comes after all three assignments, so a listener does not see new entries beside an old
    // message or loading flag.
    notify();
}

void CourseFindController::notify()
{
    // The model is refreshed first, so that slots reacting to the signal find the new rows.
    m_results->refresh();
    emit changed();
}

void CourseFindController::feed(const CourseListState &state)
{
    if (const auto *loaded = std::get_if<CourseListLoaded>(&state)) {
        // Entries are built even while the index is still loading, so what has arrived can already
        // be searched.
        setEntries(buildEntries(loaded->courses, loaded->contents), loaded->indexMessage,
                   loaded->indexStatus == CourseFindIndexStatus::loading);
    } else if (const auto *error = std::get_if<CourseListError>(&state)) {
        setEntries({}, error->message, false);
    } else if (const auto *ended = std::get_if<CourseListSessionEnded>(&state)) {
        setEntries({}, ended->message, false);
    } else {
        // Any other list state counts as loading: no entries, no message.
        setEntries({}, std::nullopt, true);
    }
}

void CourseFindController::feed(const CourseItem &course, const CourseContentState &state)
{
    if (const auto *loaded = std::get_if<CourseContentLoaded>(&state)) {
        setEntries(buildEntries({course}, {{course.id, loaded->chapters}}), std::nullopt, false);
    } else if (const auto *error = std::get_if<CourseContentError>(&state)) {
        // The course itself is still passed on without its contents, here and while loading,
        // unlike a failed course list, which leaves no entries.
        setEntries(buildEntries({course}, {}), error->message, false);
    } else {
        setEntries(buildEntries({course}, {}), std::nullopt, true);
    }
}

void CourseFindController::feedFromCourseList(CourseListController *controller)
{
    if (controller)
        feed(controller->state());
}

void CourseFindController::feedFromCourseContent(const QVariantMap &course, CourseContentController *controller)
{
    // A null controller feeds a default-constructed state and so still replaces the entries,
    // whereas feedFromCourseList leaves them untouched.
    feed(CourseItem::fromVariantMap(course), controller ? controller->state() : CourseContentState{});
}

QVariantMap CourseFindController::choice(int row) const
{
    const CourseFindEntry *entry = m_results->entryAt(row);
    // An empty map tells the caller that the row does not exist, for instance after the results
    // have shrunk.
    if (!entry)
        return {};
    return {{QStringLiteral("course"), entry->course.toVariantMap()},
            {QStringLiteral("target"), entry->target.toVariantMap()}};
}
