#pragma once

#include "core/abstract_list_model.h"
#include "courses/catalogue/chapter.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

class LessonListModel;

// The chapters of a loaded course as the course page's tiles, numbered from 1; each row carries
// its lessons as a model of their own, and whether its tile is open (kept across new contents).
class ChapterListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CourseContentController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ChapterIdRole = Qt::UserRole + 1, NumberLineRole, TitleRole, LessonsRole, ExpandedRole };

    explicit ChapterListModel(QObject *parent = nullptr);

    void setChapters(const QList<Chapter> &chapters);
    int count() const { return int(m_chapters.size()); }
    // Row of the chapter `chapterId`, -1 when the course has none.
    Q_INVOKABLE int rowOf(const QString &chapterId) const;
    Q_INVOKABLE bool isExpanded(const QString &chapterId) const { return m_expanded.contains(chapterId); }
    Q_INVOKABLE void setExpanded(const QString &chapterId, bool expanded);

signals:
    void countChanged();

protected:
    int rows() const override { return int(m_chapters.size()); }
    QVariant roleData(int row, int role) const override;

private:
    QList<Chapter> m_chapters;
    std::vector<LessonListModel *> m_lessons;
    QSet<QString> m_expanded;
};
