#pragma once

#include "courses/catalogue/chapter.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

class LessonListModel;

// The chapters of a loaded course as the course page's tiles, numbered from 1; each row carries
// its lessons as a model of their own, and whether its tile is open (kept across new contents).
class ChapterListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CourseContentController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ChapterIdRole = Qt::UserRole + 1, NumberLineRole, TitleRole, LessonsRole, ExpandedRole };

    using QAbstractListModel::QAbstractListModel;

    void setChapters(const QList<Chapter> &chapters);
    int count() const { return int(m_chapters.size()); }
    // Row of the chapter `chapterId`, -1 when the course has none.
    Q_INVOKABLE int rowOf(const QString &chapterId) const;
    Q_INVOKABLE bool isExpanded(const QString &chapterId) const { return m_expanded.contains(chapterId); }
    Q_INVOKABLE void setExpanded(const QString &chapterId, bool expanded);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Chapter> m_chapters;
    std::vector<LessonListModel *> m_lessons;
    QSet<QString> m_expanded;
};
