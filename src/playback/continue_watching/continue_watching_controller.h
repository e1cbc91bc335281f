#pragma once

#include "playback/continue_watching/continue_watching_entry.h"
#include "playback/continue_watching/continue_watching_list_model.h"

#include "courses/dashboard/course_list_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class CourseService;
class ProgressStore;
class WatchHistoryStore;

// The dashboard's "continue watching" row: the account's most recently opened videos on this
// machine that still have a saved position (at most kShown, newest first), each in a course the
// account still owns and still in that course's content. Reloaded when the course list arrives
// and whenever the dashboard asks (it is shown again after the player closed).
class ContinueWatchingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CourseListController *courseList READ courseList WRITE setCourseList NOTIFY courseListChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(ContinueWatchingListModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)

public:
    static constexpr int kShown = 3;
    using Clock = std::function<QDateTime()>;

    // The stores and the course service come from the registry at the first load.
    explicit ContinueWatchingController(QObject *parent = nullptr);
    ContinueWatchingController(std::shared_ptr<WatchHistoryStore> history, std::shared_ptr<ProgressStore> progress,
                               std::shared_ptr<CourseService> courses, QObject *parent = nullptr);
    ~ContinueWatchingController() override;

    CourseListController *courseList() const { return m_courseList; }
    void setCourseList(CourseListController *list);
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);
    ContinueWatchingListModel *model() const { return m_model; }
    int count() const { return m_model->rowCount(); }
    const QList<ContinueWatchingEntry> &entries() const { return m_model->entries(); }
    // "Today" and "yesterday" are reckoned from this (the wall clock in the app).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    Q_INVOKABLE void reload();
    // The "/player" route's arguments for the entry in `row`: the usual route, with its checks
    // and its resume prompt.
    Q_INVOKABLE QVariantMap playerArgs(int row) const;

signals:
    void courseListChanged();
    void userIdChanged();
    void entriesChanged();
    // A reload has finished (tests wait for it).
    void reloaded();

private:
    QCoro::Task<> load(quint64 generation);
    void resolveServices();

    std::shared_ptr<WatchHistoryStore> m_history;
    std::shared_ptr<ProgressStore> m_progress;
    std::shared_ptr<CourseService> m_courses;
    QPointer<CourseListController> m_courseList;
    QString m_userId;
    ContinueWatchingListModel *m_model;
    Clock m_clock;
    quint64 m_generation = 0;
};
