/*
 * Shows one lesson as a flat list: with n videos, these take rows 0 to n-1 and the documents
 * follow from row n. Lookups, role reads and change signals all convert with that same offset. The
 * model works on its own copy of the lesson, so marking a document as opened changes nothing
 * outside it.
 */
#include "lesson_item_list_model.h"

LessonItemListModel::LessonItemListModel(Lesson lesson, QObject *parent)
    : AbstractListModel({{KindRole, "kind"}, {ItemIdRole, "itemId"}, {RowTitleRole, "rowTitle"}, {NameRole, "name"},
                         {ViewStateRole, "viewState"}, {DownloadedRole, "downloaded"}},
                        parent),
      m_lesson(std::move(lesson))
{
}

int LessonItemListModel::rowOf(const QString &itemId) const
{
    const int videos = int(m_lesson.parts.size());
    for (int i = 0; i < videos; ++i) {
        if (m_lesson.parts[i].id == itemId)
            return i;
    }
    for (int i = 0; i < m_lesson.resources.size(); ++i) {
        if (m_lesson.resources[i].id == itemId)
            return videos + i;
    }
    return -1;
}

LessonResource LessonItemListModel::documentAt(int row) const
{
    // With 3 videos, row 4 is document 1, while row 2 gives -1 and so an empty record.
    const int document = row - int(m_lesson.parts.size());
    return document >= 0 && document < m_lesson.resources.size() ? m_lesson.resources[document] : LessonResource();
}

void LessonItemListModel::markOpened(const QString &resourceId)
{
    const int videos = int(m_lesson.parts.size());
    for (int i = 0; i < m_lesson.resources.size(); ++i) {
        LessonResource &resource = m_lesson.resources[i];
        // Documents already marked are skipped to spare views a pointless change signal; the loop
        // runs on, so a repeated id is marked wherever it occurs.
        if (resource.id != resourceId || resource.downloaded)
            continue;
        resource.downloaded = true;
        emit dataChanged(index(videos + i), index(videos + i), {DownloadedRole});
    }
}

QVariant LessonItemListModel::roleData(int row, int role) const
{
    const int videos = int(m_lesson.parts.size());
    if (row < videos) {
        const VideoPart &part = m_lesson.parts[row];
        switch (role) {
        case KindRole:
            return Video;
        case ItemIdRole:
            return part.id;
        case RowTitleRole:
            return part.rowTitle(row + 1);
        case NameRole:
            return part.name;
        case ViewStateRole:
            return part.viewState;
        case DownloadedRole:
            return false;
        default:
            return {};
        }
    }
    // Documents are numbered among the documents, after the videos.
    const int document = row - videos;
    // Unlike in documentAt, the index is not checked here: row must be below rows().
    const LessonResource &resource = m_lesson.resources[document];
    switch (role) {
    case KindRole:
        return Document;
    case ItemIdRole:
        return resource.id;
    case RowTitleRole:
        // Titles count from 1: with 3 videos, row 4 is document 1 and gets number 2.
        return resource.rowTitle(document + 1);
    case NameRole:
        return resource.name;
    case ViewStateRole:
        return 0;
    case DownloadedRole:
        return resource.downloaded;
    default:
        return {};
    }
}
