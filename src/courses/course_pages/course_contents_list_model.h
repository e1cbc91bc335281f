#pragma once

#include "core/abstract_list_model.h"
#include "courses/catalogue/chapter.h"
#include "course_content_controller.h"
#include "course_contents_filter.h"

#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The player's table of contents as one flat list (chapter headers, lesson titles, videos,
// documents) for a filter, so the panel's view builds only the rows in sight however long the
// course is. A new current video changes rows in place; the list is rebuilt only when the
// content or the filter changes.
class CourseContentsListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CourseContentController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QString currentVideoId READ currentVideoId WRITE setCurrentVideoId NOTIFY currentVideoIdChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)

public:
    enum RowKind { ChapterRow, LessonRow, VideoRow, DocumentRow };
    Q_ENUM(RowKind)
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        ChapterIdRole,
        NumberLineRole,
        TitleRole,
        ItemIdRole,
        DurationRole,
        ViewStateRole,
        DownloadedRole,
        CurrentRole,
        HoldsCurrentRole,
        LastInChapterRole,
    };
    Q_ENUM(Role)

    explicit CourseContentsListModel(QObject *parent = nullptr);

    CourseContentController *controller() const { return m_controller; }
    void setController(CourseContentController *controller);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QString currentVideoId() const { return m_currentVideoId; }
    void setCurrentVideoId(const QString &id);
    int count() const { return int(m_rows.size()); }
    // Row of the current video among the shown rows, -1 when it is not shown.
    int currentRow() const { return m_currentRow; }

    // The document of a row (what the document opener takes); an empty record for other rows.
    Q_INVOKABLE LessonResource documentAt(int row) const;
    Q_INVOKABLE RowKind rowKindAt(int row) const;
    // A video or document row: the keyboard walks these only.
    Q_INVOKABLE bool isActionable(int row) const;
    // A document opened from the panel shows as read there, whatever the contents say.
    Q_INVOKABLE void markOpened(const QString &resourceId);

signals:
    void controllerChanged();
    void filterChanged();
    void currentVideoIdChanged();
    void countChanged();
    void currentRowChanged();

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant roleData(int at, int role) const override;

private:
    void rebuild();
    void markCurrent();
    const Lesson &lessonOf(const CourseContentsRow &row) const;

    QPointer<CourseContentController> m_controller;
    QString m_filter;
    QString m_currentVideoId;
    QList<Chapter> m_chapters;
    QList<CourseContentsRow> m_rows;
    QSet<int> m_chaptersHoldingCurrent;
    QSet<QString> m_opened;
    int m_currentRow = -1;
};
