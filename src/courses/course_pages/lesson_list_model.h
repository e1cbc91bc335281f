#pragma once

#include "core/abstract_list_model.h"
#include "courses/catalogue/lesson.h"

#include <QtQml/qqmlregistration.h>

// The lessons of one chapter as rows of a chapter tile on the course page.
class LessonListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ChapterListModel")
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role { LessonIdRole = Qt::UserRole + 1, TitleRole, SummaryRole };

    LessonListModel(QList<Lesson> lessons, QObject *parent);

    int count() const { return int(m_lessons.size()); }
    // Row of the lesson `lessonId`, -1 when the chapter has none.
    Q_INVOKABLE int rowOf(const QString &lessonId) const;

protected:
    int rows() const override { return int(m_lessons.size()); }
    QVariant roleData(int row, int role) const override;

private:
    const QList<Lesson> m_lessons;
};
