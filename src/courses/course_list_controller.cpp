/*
 * Holds the state of a course list and moves it from loading to loaded, failed or session ended.
 * Each change goes through setState, which drops the cached maps and signals; the accessors read
 * the state alone and return an empty or idle value when it is not the one they serve. load is a
 * coroutine that may resume after the controller is gone.
 */
#include "course_list_controller.h"

#include "course_repository.h"
#include "course_service.h"

#include "backend/session_kicked_error.h"
#include "core/service_registry.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCourseList, "zxr.courses.list")

CourseListController::CourseListController(QObject *parent) : QObject(parent) {}

CourseListController::CourseListController(std::shared_ptr<CourseService> service, QObject *parent)
    : QObject(parent), m_service(std::move(service))
{
}

CourseListController::~CourseListController() = default;

std::shared_ptr<CourseService> CourseListController::service()
{
    // Looked up on first use and then kept; a service given to the constructor takes precedence.
    if (!m_service)
        m_service = ServiceRegistry::instance().get<CourseService>();
    return m_service;
}

void CourseListController::setState(CourseListState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    // Dropped before the signal, so a handler that reads courses() gets maps of the new state.
    m_courseMaps.reset();
    emit stateChanged();
}

void CourseListController::loadCourses(const QString &userId)
{
    load(userId, true);
}

void CourseListController::refreshCourses(const QString &userId)
{
    // The old list stays on screen until the outcome arrives.
    load(userId, false);
}

// The parameters are taken by value because the coroutine outlives the call, and a reference to
// the caller's string could dangle after the await.
QCoro::Task<> CourseListController::load(QString userId, bool showLoading)
{
    // Becomes null if the controller is deleted while the answer is awaited.
    QPointer<CourseListController> self(this);
    if (showLoading)
        setState(CourseListLoading{});
    CourseListState outcome;
    try {
        // The temporary shared_ptr lives until this whole expression ends, so the service stays
        // alive during the await.
        QList<CourseItem> courses = co_await service()->getCourses(userId);
        outcome = CourseListLoaded{std::move(courses), {}, CourseFindIndexStatus::idle, std::nullopt};
    } catch (const SessionKickedError &e) {
        outcome = CourseListSessionEnded{e.text()};
    } catch (const std::exception &e) {
        qCWarning(lcCourseList).noquote() << "CourseListController:" << errorText(e);
        outcome = CourseListError{errorText(e)};
    } catch (...) {
        outcome = CourseListError{currentExceptionText(std::current_exception())};
    }
    if (self)
        self->setState(std::move(outcome));
}

void CourseListController::adoptAnswer(const QString &body)
{
    try {
        setState(CourseListLoaded{CourseRepository::decodeCourseList(body, {}), {}, CourseFindIndexStatus::idle,
                                  std::nullopt});
    } catch (const std::exception &e) {
        setState(CourseListError{errorText(e)});
    }
}

CourseListController::Kind CourseListController::kind() const
{
    // Kind must list its values in the order of the variant's alternatives.
    return Kind(m_state.index());
}

QVariantList CourseListController::courses() const
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    if (!loaded)
        return {};
    // Built on the first read after a state change, so repeated binding reads do not convert every
    // course again.
    if (!m_courseMaps) {
        QVariantList maps;
        maps.reserve(loaded->courses.size());
        for (const CourseItem &course : loaded->courses)
            maps.append(course.toVariantMap());
        m_courseMaps = std::move(maps);
    }
    return *m_courseMaps;
}

QString CourseListController::message() const
{
    if (const auto *error = std::get_if<CourseListError>(&m_state))
        return error->message;
    if (const auto *ended = std::get_if<CourseListSessionEnded>(&m_state))
        return ended->message;
    return {};
}

CourseListController::IndexStatus CourseListController::indexStatus() const
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    // IndexStatus must keep the same values as CourseFindIndexStatus.
    return loaded ? IndexStatus(loaded->indexStatus) : IndexIdle;
}

QString CourseListController::indexMessage() const
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    return loaded && loaded->indexMessage ? *loaded->indexMessage : QString();
}
