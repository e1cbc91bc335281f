#include "lesson_list_model.h"

LessonListModel::LessonListModel(QList<Lesson> lessons, QObject *parent)
    : QAbstractListModel(parent), m_lessons(std::move(lessons))
{
}

int LessonListModel::rowOf(const QString &lessonId) const
{
    for (int i = 0; i < m_lessons.size(); ++i) {
        if (m_lessons[i].id == lessonId)
            return i;
    }
    return -1;
}

int LessonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lessons.size());
}

QVariant LessonListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lessons.size())
        return {};
    const Lesson &lesson = m_lessons[index.row()];
    switch (role) {
    case LessonIdRole:
        return lesson.id;
    case TitleRole:
        return lesson.title;
    case SummaryRole:
        return lesson.summary();
    default:
        return {};
    }
}

QHash<int, QByteArray> LessonListModel::roleNames() const
{
    return {{LessonIdRole, "lessonId"}, {TitleRole, "title"}, {SummaryRole, "summary"}};
}
