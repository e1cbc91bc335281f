/*
 * Presents a course's contents as one flat, filterable list that follows a content controller. A
 * state signal or a new filter leads to rebuild, which runs the filter again and resets the model
 * only if something differs. Rows index into m_chapters, so the two must be replaced together. The
 * current video and the opened documents are kept apart by id and change single roles without a
 * reset.
 */
#include "course_contents_list_model.h"

#include "course_content_controller.h"

CourseContentsListModel::CourseContentsListModel(QObject *parent)
    : AbstractListModel(
          {
              {RowKindRole, "rowKind"},         {ChapterIdRole, "chapterId"},     {NumberLineRole, "numberLine"},
              {TitleRole, "title"},             {ItemIdRole, "itemId"},           {DurationRole, "duration"},
              {ViewStateRole, "viewState"},     {DownloadedRole, "downloaded"},   {CurrentRole, "current"},
              {HoldsCurrentRole, "holdsCurrent"}, {LastInChapterRole, "lastInChapter"},
          },
          parent)
{
}

void CourseContentsListModel::setController(CourseContentController *controller)
{
    if (controller == m_controller)
        return;
    // Otherwise the former controller's signals would go on triggering rebuilds here.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &CourseContentController::stateChanged, this, &CourseContentsListModel::rebuild);
    emit controllerChanged();
    // The new controller may have finished loading already and send no further signal, so its
    // contents are taken at once.
    rebuild();
}

void CourseContentsListModel::setFilter(const QString &filter)
{
    // Trimmed before comparing, so a space typed after "abc" does not rebuild the list.
    const QString trimmed = filter.trimmed();
    if (trimmed == m_filter)
        return;
    m_filter = trimmed;
    emit filterChanged();
    rebuild();
}

void CourseContentsListModel::setCurrentVideoId(const QString &id)
{
    if (id == m_currentVideoId)
        return;
    m_currentVideoId = id;
    emit currentVideoIdChanged();
    // Must come before dataChanged, because views answer that by reading HoldsCurrentRole from the
    // set refreshed here.
    markCurrent();
    // Covers all rows, since every row of the chapter left and the chapter entered may change. An
    // empty list has no last row to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CurrentRole, HoldsCurrentRole});
}

void CourseContentsListModel::rebuild()
{
    // Set ahead of the early return: going from loading to a course without chapters changes this
    // flag but no row.
    setLoading(m_controller && m_controller->kind() == CourseContentController::Loading);
    QList<Chapter> chapters = m_controller ? m_controller->chapters() : QList<Chapter>();
    QList<CourseContentsRow> rows = filterCourseContents(chapters, m_filter);
    // Rows alone are not enough to compare: a renamed video can leave every index the same.
    if (chapters == m_chapters && rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_chapters = std::move(chapters);
    m_rows = std::move(rows);
    // Needs the new chapters and rows in place, and runs before the reset ends so that views then
    // read matching marks.
    markCurrent();
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void CourseContentsListModel::markCurrent()
{
    const int before = m_currentRow;
    m_currentRow = -1;
    m_chaptersHoldingCurrent.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const CourseContentsRow &row = m_rows[i];
        // The kind is tested first because a chapter row has lesson -1, which must not reach
        // lessonOf.
        if (row.kind == CourseContentsRow::Kind::video && lessonOf(row).parts[row.item].id == m_currentVideoId) {
            // The first row with the id becomes the current row, while each chapter that shows the
            // video is marked as holding it.
            if (m_currentRow < 0)
                m_currentRow = i;
            m_chaptersHoldingCurrent.insert(row.chapter);
        }
    }
    if (before != m_currentRow)
        emit currentRowChanged();
}

// Valid for lesson, video and document rows only. The reference points into m_chapters and does
// not outlast the next rebuild.
const Lesson &CourseContentsListModel::lessonOf(const CourseContentsRow &row) const
{
    return m_chapters[row.chapter].lessons[row.lesson];
}

LessonResource CourseContentsListModel::documentAt(int row) const
{
    // A row out of range or of another kind gives a default-constructed resource.
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != CourseContentsRow::Kind::document)
        return {};
    const CourseContentsRow &r = m_rows[row];
    return lessonOf(r).resources[r.item];
}

CourseContentsListModel::RowKind CourseContentsListModel::rowKindAt(int row) const
{
    // The cast needs RowKind to follow the order of CourseContentsRow::Kind. A row out of range
    // reads as a chapter row.
    return row >= 0 && row < m_rows.size() ? RowKind(int(m_rows[row].kind)) : ChapterRow;
}

bool CourseContentsListModel::isActionable(int row) const
{
    const RowKind kind = rowKindAt(row);
    return row >= 0 && row < m_rows.size() && (kind == VideoRow || kind == DocumentRow);
}

void CourseContentsListModel::markOpened(const QString &resourceId)
{
    if (m_opened.contains(resourceId))
        return;
    // Kept apart from the chapter data, so a rebuild with new contents does not lose the mark.
    m_opened.insert(resourceId);
    // A document hidden by the filter sends no signal now, but shows the mark once its row
    // returns.
    for (int i = 0; i < m_rows.size(); ++i) {
        const CourseContentsRow &row = m_rows[i];
        if (row.kind == CourseContentsRow::Kind::document && lessonOf(row).resources[row.item].id == resourceId)
            emit dataChanged(index(i), index(i), {DownloadedRole});
    }
}

QVariant CourseContentsListModel::roleData(int at, int role) const
{
    using Kind = CourseContentsRow::Kind;
    const CourseContentsRow &row = m_rows[at];
    const Chapter &chapter = m_chapters[row.chapter];
    // These roles need only the chapter, so they are answered alike for all kinds of row; the
    // others depend on the kind.
    switch (role) {
    case RowKindRole:
        return int(row.kind);
    case ChapterIdRole:
        return chapter.id;
    case NumberLineRole:
        return QStringLiteral("Chương %1:").arg(row.chapter + 1);
    case HoldsCurrentRole:
        return m_chaptersHoldingCurrent.contains(row.chapter);
    case LastInChapterRole:
        return row.lastInChapter;
    default:
        break;
    }
    switch (row.kind) {
    case Kind::chapter:
        return role == TitleRole ? QVariant(chapter.title()) : QVariant();
    case Kind::lesson:
        return role == TitleRole ? QVariant(lessonOf(row).title) : QVariant();
    case Kind::video: {
        const VideoPart &part = lessonOf(row).parts[row.item];
        switch (role) {
        case TitleRole:
            return part.name;
        case ItemIdRole:
            return part.id;
        case DurationRole:
            return part.duration;
        case ViewStateRole:
            return part.viewState;
        case CurrentRole:
            // Compared by id, so a video listed twice is current in both rows, though m_currentRow
            // names only the first.
            return part.id == m_currentVideoId;
        default:
            return {};
        }
    }
    case Kind::document: {
        const LessonResource &resource = lessonOf(row).resources[row.item];
        switch (role) {
        case TitleRole:
            // The number counts matching documents, so it can change with the filter.
            return resource.rowTitle(row.number);
        case ItemIdRole:
            return resource.id;
        case DownloadedRole:
            // True if the loaded contents say so or if the document was marked opened here since.
            return resource.downloaded || m_opened.contains(resource.id);
        default:
            return {};
        }
    }
    }
    return {};
}
