#pragma once

#include "courses/catalogue/lesson.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The lessons of one chapter as rows of a chapter tile on the course page.
class LessonListModel : public QAbstractListModel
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

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QList<Lesson> m_lessons;
};
