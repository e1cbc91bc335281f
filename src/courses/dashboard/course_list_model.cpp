/*
 * Presents the owned courses to a view as rows. setCourses swaps the stored list and decides how
 * the view hears of it, and roleData works each text out from the stored record when it is asked
 * for. No derived text is kept, so a new list needs nothing beyond its change signal.
 */
#include "course_list_model.h"

#include "courses/model_row.h"

CourseListModel::CourseListModel(QObject *parent)
    : AbstractListModel(
          {
              {CourseIdRole, "courseId"},         {NameRole, "name"},
              {UpperNameRole, "upperName"},       {AvatarUrlRole, "avatarUrl"},
              {TeacherLineRole, "teacherLine"},   {CountLineRole, "countLine"},
              {HoursTextRole, "hoursText"},       {RatioTextRole, "ratioText"},
              {RatioProgressRole, "ratioProgress"},
          },
          parent)
{
}

void CourseListModel::setCourses(const QList<CourseItem> &courses)
{
    // Compares the shared buffer, not the records: an equal list that was built separately still
    // goes on to the update.
    if (courses.constData() == m_courses.constData() && courses.size() == m_courses.size())
        return;
    if (courses.size() == m_courses.size()) {
        m_courses = courses;
        // An empty list has no last row, and the range would end at index(-1).
        if (!m_courses.isEmpty())
            emit dataChanged(index(0), index(int(m_courses.size()) - 1));
        return;
    }
    beginResetModel();
    m_courses = courses;
    endResetModel();
    emit countChanged();
}

QVariant CourseListModel::roleData(int row, int role) const
{
    const CourseItem &c = m_courses[row];
    switch (role) {
    case CourseIdRole:
        return c.id;
    case NameRole:
        return c.name;
    case UpperNameRole:
        return c.name.toUpper();
    case AvatarUrlRole:
        return c.avatarUrl;
    case TeacherLineRole:
        return c.teacherLine();
    case CountLineRole:
        return c.countLine();
    case HoursTextRole:
        return c.hoursText();
    case RatioTextRole:
        return c.ratioText();
    case RatioProgressRole:
        return c.ratioProgress();
    default:
        return {};
    }
}

QVariantMap CourseListModel::get(int row) const
{
    return modelRow(*this, row);
}
