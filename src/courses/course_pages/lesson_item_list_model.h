#pragma once

#include "core/abstract_list_model.h"
#include "courses/catalogue/lesson.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rows of the lesson page: the lesson's videos, then its documents. A document opened from
// the page is marked as read on the page only.
class LessonItemListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the lesson page's route")
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Kind { Video, Document };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, ItemIdRole, RowTitleRole, NameRole, ViewStateRole, DownloadedRole };

    LessonItemListModel(Lesson lesson, QObject *parent);

    int count() const { return int(m_lesson.parts.size() + m_lesson.resources.size()); }
    // Row of the video or document `itemId`, -1 when the lesson has none.
    Q_INVOKABLE int rowOf(const QString &itemId) const;
    // The document of `row`; an empty record for a video row.
    Q_INVOKABLE LessonResource documentAt(int row) const;
    Q_INVOKABLE void markOpened(const QString &resourceId);

protected:
    int rows() const override { return count(); }
    QVariant roleData(int row, int role) const override;

private:
    Lesson m_lesson;
};
