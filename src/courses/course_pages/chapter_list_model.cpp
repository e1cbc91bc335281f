/*
 * Serves chapters as rows and gives each one a lesson model, kept at the same position in
 * m_lessons as the chapter has in m_chapters. Open tiles are remembered by chapter id, not by row,
 * so they survive a reset that moves chapters.
 */
#include "chapter_list_model.h"

#include "lesson_list_model.h"

ChapterListModel::ChapterListModel(QObject *parent)
    : AbstractListModel({{ChapterIdRole, "chapterId"}, {NumberLineRole, "numberLine"}, {TitleRole, "title"},
                         {LessonsRole, "lessons"}, {ExpandedRole, "expanded"}},
                        parent)
{
}

void ChapterListModel::setChapters(const QList<Chapter> &chapters)
{
    // Equal contents skip the reset, which would make the view rebuild its delegates.
    if (chapters == m_chapters)
        return;
    const bool countChanges = chapters.size() != m_chapters.size();
    beginResetModel();
    // Delegates of the old rows may still hold their lesson models until the view lets go.
    for (LessonListModel *lessons : m_lessons)
        lessons->deleteLater();
    m_lessons.clear();
    m_chapters = chapters;
    // The parent owns these models until a later call replaces them.
    for (const Chapter &chapter : m_chapters)
        m_lessons.push_back(new LessonListModel(chapter.lessons, this));
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int ChapterListModel::rowOf(const QString &chapterId) const
{
    for (int i = 0; i < m_chapters.size(); ++i) {
        if (m_chapters[i].id == chapterId)
            return i;
    }
    return -1;
}

void ChapterListModel::setExpanded(const QString &chapterId, bool expanded)
{
    // The id is recorded even if no such chapter is present; it takes effect once one arrives, and
    // only a present row is signalled.
    if (isExpanded(chapterId) == expanded)
        return;
    if (expanded)
        m_expanded.insert(chapterId);
    else
        m_expanded.remove(chapterId);
    const int row = rowOf(chapterId);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {ExpandedRole});
}

QVariant ChapterListModel::roleData(int row, int role) const
{
    const Chapter &chapter = m_chapters[row];
    switch (role) {
    case ChapterIdRole:
        return chapter.id;
    case NumberLineRole:
        return QStringLiteral("Chương %1:").arg(row + 1);
    case TitleRole:
        return chapter.title();
    case LessonsRole:
        // Indexing by row relies on setChapters filling both lists in the same order.
        return QVariant::fromValue<QObject *>(m_lessons[size_t(row)]);
    case ExpandedRole:
        return m_expanded.contains(chapter.id);
    default:
        return {};
    }
}
