#pragma once

#include "core/abstract_list_model.h"
#include "courses/course_pages/course_content_controller.h"
#include "course_find_choice.h"
#include "course_find_entry.h"
#include "course_find_index.h"
#include "course_find_search.h"
#include "courses/dashboard/course_list_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class CourseFindController;

// The ranked results of a CourseFindController's query over its entries, as rows of the find
// dialog's list. Computed anew on every change of the controller; rows that stay keep their
// place, so the list updates the rows that changed instead of rebuilding every row per keystroke.
class CourseFindResultListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CourseFindController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, SubtitleRole, KeyRole };

    explicit CourseFindResultListModel(CourseFindController &controller);

    int count() const { return int(m_rows.size()); }
    // The entry of a row, for the page that opened the dialog.
    const CourseFindEntry *entryAt(int row) const;
    void refresh();

signals:
    void countChanged();

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant roleData(int row, int role) const override;

private:
    CourseFindController &m_controller;
    CourseFindSearch m_search;
    QList<int> m_rows;
    quint64 m_rowsEntriesVersion = 0;
};

// What the find dialog of a page works on: the query the student types, the entries it is
// matched against, whether more content is on its way and a notice for the student.
class CourseFindController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString message READ messageText NOTIFY changed)
    Q_PROPERTY(bool queryIsEmpty READ queryIsEmpty NOTIFY changed)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY changed)
    Q_PROPERTY(CourseFindResultListModel *results READ results CONSTANT)

public:
    explicit CourseFindController(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    const QByteArray &foldedQuery() const { return m_foldedQuery; }
    const QList<CourseFindEntry> &entries() const { return m_entries; }
    // Changes whenever the entries list is replaced.
    quint64 entriesVersion() const { return m_entriesVersion; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &message() const { return m_message; }
    bool hasMessage() const { return m_message.has_value(); }
    QString messageText() const { return m_message.value_or(QString()); }
    // The folded query is empty: the dialog shows its hint instead of results.
    bool queryIsEmpty() const { return m_queryIsEmpty; }
    int entryCount() const { return int(m_entries.size()); }
    CourseFindResultListModel *results() const { return m_results; }

    void setEntries(QList<CourseFindEntry> entries, std::optional<QString> message = std::nullopt,
                    bool loading = false);

    // The feeding tables: entries, message and loading from a dashboard state, or from a course
    // page's course and its content state. The entries are built again only when the records
    // they come from changed, and nothing is notified when nothing changed: the pages feed on
    // every state and when the dialog opens.
    void feed(const CourseListState &state);
    void feed(const CourseItem &course, const CourseContentState &state);
    Q_INVOKABLE void feedFromCourseList(CourseListController *controller);
    Q_INVOKABLE void feedFromCourseContent(const CourseItem &course, CourseContentController *controller);

    // The course and element of result `row`; not valid when there is none.
    Q_INVOKABLE CourseFindChoice choice(int row) const;

signals:
    void changed();

private:
    void notify();
    void feedBuilt(const QList<CourseItem> &courses, const QHash<QString, QList<Chapter>> &contents,
                   std::optional<QString> message, bool loading);

    QString m_query;
    QByteArray m_foldedQuery;
    bool m_queryIsEmpty = true;
    QList<CourseFindEntry> m_entries;
    quint64 m_entriesVersion = 0;
    // The records m_entries were built from, when they came from a feed.
    std::optional<std::pair<QList<CourseItem>, QHash<QString, QList<Chapter>>>> m_builtFrom;
    bool m_loading = false;
    std::optional<QString> m_message;
    CourseFindResultListModel *m_results;
};
