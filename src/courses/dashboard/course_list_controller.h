#pragma once

#include "course_list_model.h"
#include "course_list_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CourseService;

// State holder of the dashboard: the owned courses, and the contents that the find index loads.
class CourseListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(CourseListModel *courses READ courses CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(IndexStatus indexStatus READ indexStatus NOTIFY stateChanged)
    Q_PROPERTY(QString indexMessage READ indexMessage NOTIFY stateChanged)

public:
    enum Kind { Initial, Loading, Loaded, Error, SessionEnded };
    Q_ENUM(Kind)
    enum IndexStatus { IndexIdle, IndexLoading, IndexReady, IndexFailure };
    Q_ENUM(IndexStatus)

    // From QML: the service comes from the registry when the first event arrives.
    explicit CourseListController(QObject *parent = nullptr);
    explicit CourseListController(std::shared_ptr<CourseService> service, QObject *parent = nullptr);
    ~CourseListController() override;

    Q_INVOKABLE void loadCourses(const QString &userId);
    Q_INVOKABLE void refreshCourses(const QString &userId);
    // Loads the content of every course whose content is not loaded yet, all at once, for the
    // find index; ignored unless the list is shown and no such load is running.
    Q_INVOKABLE void loadCourseContents(const QString &userId);
    // The dashboard's request: a content load when none was made for this list yet or the last
    // one failed for some courses.
    Q_INVOKABLE void requestContentLoad(const QString &userId);
    // Shows a course list answer the caller already holds (previews and page tests).
    Q_INVOKABLE void adoptAnswer(const QString &body);
    // Adds a course content answer the caller already holds to the shown list's contents.
    Q_INVOKABLE void adoptContentAnswer(const QString &courseId, const QString &body);

    const CourseListState &state() const { return m_state; }
    // Publishes a new state when it differs from the current one (the find index uses it to
    // fill `contents`).
    void setState(CourseListState state);

    Kind kind() const;
    CourseListModel *courses() const { return m_courses; }
    // The course in `row` (for the course page's route); an empty record when there is none.
    Q_INVOKABLE CourseItem courseAt(int row) const;
    QString message() const;
    IndexStatus indexStatus() const;
    QString indexMessage() const;

signals:
    void stateChanged();

private:
    QCoro::Task<> load(QString userId, bool showLoading);
    QCoro::Task<> loadContents(QString userId);
    std::shared_ptr<CourseService> service();

    std::shared_ptr<CourseService> m_service;
    CourseListState m_state;
    CourseListModel *m_courses;
};
