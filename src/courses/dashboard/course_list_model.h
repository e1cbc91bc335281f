#pragma once

#include "core/abstract_list_model.h"
#include "courses/catalogue/course_item.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The dashboard's owned courses as rows for its grid: each role is one text or value a card shows.
class CourseListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CourseListController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        CourseIdRole = Qt::UserRole + 1,
        NameRole,
        UpperNameRole,
        AvatarUrlRole,
        TeacherLineRole,
        CountLineRole,
        HoursTextRole,
        RatioTextRole,
        RatioProgressRole,
    };

    explicit CourseListModel(QObject *parent = nullptr);

    // Rows change in place when the count stays (a refresh keeps the view where it is), and the
    // model resets otherwise. The same list object twice changes nothing.
    void setCourses(const QList<CourseItem> &courses);
    const QList<CourseItem> &courses() const { return m_courses; }
    int count() const { return int(m_courses.size()); }

    // One row as {role name: value}, for a card shown outside a view.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();

protected:
    int rows() const override { return int(m_courses.size()); }
    QVariant roleData(int row, int role) const override;

private:
    QList<CourseItem> m_courses;
};
