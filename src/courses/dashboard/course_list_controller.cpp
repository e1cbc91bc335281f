/*
 * Loads a student's course list, then on request the chapters of its courses, and keeps the
 * outcome in one variant state: loading, loaded, error or session ended. Changes go through
 * setState, which also refills the row model, so rows and state agree. The chapters sit inside the
 * loaded state next to an index status that tells how far their loading has come. The loads are
 * coroutines that may outlive the controller, so they check a guarded pointer after awaiting.
 */
#include "course_list_controller.h"

#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"

#include "backend/session_kicked_error.h"
#include "core/service_registry.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCourseList, "zxr.courses.list")

CourseListController::CourseListController(QObject *parent)
    : QObject(parent), m_courses(new CourseListModel(this))
{
}

CourseListController::CourseListController(std::shared_ptr<CourseService> service, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_courses(new CourseListModel(this))
{
}

CourseListController::~CourseListController() = default;

std::shared_ptr<CourseService> CourseListController::service()
{
    if (!m_service)
        m_service = ServiceRegistry::instance().get<CourseService>();
    return m_service;
}

void CourseListController::setState(CourseListState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    // The model is brought up to date before the signal, so a handler of stateChanged finds the
    // new rows; any state but loaded empties them.
    m_courses->setCourses(loaded ? loaded->courses : QList<CourseItem>());
    m_courses->setLoading(std::holds_alternative<CourseListLoading>(m_state));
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

QCoro::Task<> CourseListController::load(QString userId, bool showLoading)
{
    QPointer<CourseListController> self(this);
    if (showLoading)
        setState(CourseListLoading{});
    CourseListState outcome;
    try {
        // The shared_ptr that service() returns lives until this whole expression ends, so the
        // service outlasts the await even if the controller is destroyed.
        QList<CourseItem> courses = co_await service()->getCourses(userId);
        // A new list starts with no contents and an idle index, even after a refresh, so chapters
        // fetched earlier are asked for again.
        outcome = CourseListLoaded{std::move(courses), {}, CourseFindIndexStatus::idle, std::nullopt};
    } catch (const SessionKickedError &e) {
        // A kicked session gets a state of its own, so the page can tell it from a failed load.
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

void CourseListController::loadCourseContents(const QString &userId)
{
    loadContents(userId);
}

void CourseListController::requestContentLoad(const QString &userId)
{
    // Does nothing while the index is loading or ready; after a failure it tries again.
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    if (loaded
        && (loaded->indexStatus == CourseFindIndexStatus::idle || loaded->indexStatus == CourseFindIndexStatus::failure))
        loadContents(userId);
}

QCoro::Task<> CourseListController::loadContents(QString userId)
{
    const auto *current = std::get_if<CourseListLoaded>(&m_state);
    if (!current || current->indexStatus == CourseFindIndexStatus::loading)
        co_return;
    // A copy, because setState below replaces the state that current points into.
    const CourseListLoaded start = *current;
    QList<QString> missing;
    for (const CourseItem &course : start.courses) {
        // Only gaps are fetched: with 5 courses and 2 already held, 3 requests go out, and if one
        // of them fails the next try asks for that one alone.
        if (!start.contents.contains(course.id))
            missing.append(course.id);
    }
    if (missing.isEmpty()) {
        setState(CourseListLoaded{start.courses, start.contents, CourseFindIndexStatus::ready, std::nullopt});
        co_return;
    }
    // Set before the first await, so a second call made meanwhile sees loading and returns at the
    // top.
    setState(CourseListLoaded{start.courses, start.contents, CourseFindIndexStatus::loading, std::nullopt});

    QPointer<CourseListController> self(this);
    auto service = this->service();
    // Every request starts here, so all are in flight together; they are then collected in order.
    std::vector<QCoro::Task<QList<Chapter>>> requests;
    requests.reserve(size_t(missing.size()));
    for (const QString &courseId : missing)
        requests.push_back(service->getCourseContent(courseId, userId));
    QHash<QString, QList<Chapter>> contents = start.contents;
    int failed = 0;
    std::optional<QString> kicked;
    for (size_t i = 0; i < requests.size(); ++i) {
        try {
            QList<Chapter> chapters = co_await requests[i];
            contents.insert(missing[qsizetype(i)], std::move(chapters));
        } catch (const SessionKickedError &e) {
            // The loop goes on after this, so the remaining requests are still awaited before the
            // state is set.
            kicked = e.text();
        } catch (const std::exception &e) {
            qCWarning(lcCourseList).noquote() << "CourseListController: content of" << missing[qsizetype(i)]
                                              << "failed:" << errorText(e);
            ++failed;
        } catch (...) {
            ++failed;
        }
    }
    if (!self)
        co_return;
    // Comes before the check for a replaced list: the end of the session counts whichever list is
    // shown, and chapters just fetched are dropped.
    if (kicked) {
        self->setState(CourseListSessionEnded{*kicked});
        co_return;
    }
    // A load or refresh replaced the list meanwhile: these results belong to a list no longer shown.
    const auto *now = std::get_if<CourseListLoaded>(&self->m_state);
    // QList copies share their data, so an unchanged list has the same address and size as
    // start.courses, while a reloaded one has its own buffer even with equal courses. start keeps
    // the old buffer alive, so its address cannot be reused meanwhile.
    if (!now || now->courses.constData() != start.courses.constData() || now->courses.size() != start.courses.size())
        co_return;
    if (failed == 0) {
        self->setState(CourseListLoaded{start.courses, std::move(contents), CourseFindIndexStatus::ready, std::nullopt});
    } else {
        self->setState(CourseListLoaded{start.courses, std::move(contents), CourseFindIndexStatus::failure,
                                        QStringLiteral("Chưa tải được nội dung của %1 khóa học.").arg(failed)});
    }
}

void CourseListController::adoptAnswer(const QString &body)
{
    try {
        // A blank answer gives a loaded but empty list; text that is not JSON gives the error
        // state.
        setState(CourseListLoaded{CourseRepository::decodeCourseList(body, {}), {}, CourseFindIndexStatus::idle,
                                  std::nullopt});
    } catch (const std::exception &e) {
        setState(CourseListError{errorText(e)});
    }
}

void CourseListController::adoptContentAnswer(const QString &courseId, const QString &body)
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    if (!loaded)
        return;
    CourseListLoaded next = *loaded;
    try {
        next.contents.insert(courseId, CourseRepository::decodeCourseContent(body));
    } catch (const std::exception &e) {
        qCWarning(lcCourseList).noquote() << "CourseListController:" << errorText(e);
        return;
    }
    // Only the contents change, not the index status, even when this fills the last gap;
    // loadContents sets ready once it finds nothing missing.
    setState(std::move(next));
}

CourseListController::Kind CourseListController::kind() const
{
    // The cast needs Kind to list its values in the order of the variant's alternatives.
    return Kind(m_state.index());
}

CourseItem CourseListController::courseAt(int row) const
{
    const QList<CourseItem> &courses = m_courses->courses();
    return row >= 0 && row < courses.size() ? courses[row] : CourseItem();
}

QString CourseListController::message() const
{
    if (const auto *error = std::get_if<CourseListError>(&m_state))
        return error->message;
    if (const auto *ended = std::get_if<CourseListSessionEnded>(&m_state))
        return ended->message;
    // A failed index is not reported here, since the list itself is loaded; its text comes from
    // indexMessage.
    return {};
}

CourseListController::IndexStatus CourseListController::indexStatus() const
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    // The status is cast by number, so IndexStatus has to number its values as
    // CourseFindIndexStatus does.
    return loaded ? IndexStatus(loaded->indexStatus) : IndexIdle;
}

QString CourseListController::indexMessage() const
{
    const auto *loaded = std::get_if<CourseListLoaded>(&m_state);
    return loaded && loaded->indexMessage ? *loaded->indexMessage : QString();
}
