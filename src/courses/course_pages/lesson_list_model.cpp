/*
 * Serves a fixed list of lessons as rows; the list is const and set at construction, so the model
 * has no row changes to signal.
 */
#include "lesson_list_model.h"

LessonListModel::LessonListModel(QList<Lesson> lessons, QObject *parent)
    : AbstractListModel({{LessonIdRole, "lessonId"}, {TitleRole, "title"}, {SummaryRole, "summary"}}, parent),
      m_lessons(std::move(lessons))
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

QVariant LessonListModel::roleData(int row, int role) const
{
    // row is used unchecked, so it must lie within 0 to rows() - 1.
    const Lesson &lesson = m_lessons[row];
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
