/*
 * Fetches the chapters of one course and keeps the outcome as a single state. Whether that state
 * comes from the service, from another controller or from a ready answer, it passes through
 * setState, which updates the chapter model before it tells listeners. The course and user ids are
 * noted beside it so that another controller can judge whether the contents suit it.
 */
#include "course_content_controller.h"

#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"

#include "backend/session_kicked_error.h"
#include "core/service_registry.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCourseContent, "zxr.courses.content")

CourseContentController::CourseContentController(QObject *parent)
    : QObject(parent), m_chapterModel(new ChapterListModel(this))
{
}

CourseContentController::CourseContentController(std::shared_ptr<CourseService> service, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_chapterModel(new ChapterListModel(this))
{
}

CourseContentController::~CourseContentController() = default;

void CourseContentController::setState(CourseContentState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    // In a state without chapters this empties the model, so no old tiles stay during a load. It
    // precedes the signal so that handlers see rows that match the state.
    m_chapterModel->setChapters(chapters());
    m_chapterModel->setLoading(std::holds_alternative<CourseContentLoading>(m_state));
    emit stateChanged();
}

void CourseContentController::loadCourseContent(const QString &courseId, const QString &userId)
{
    m_courseId = courseId;
    m_userId = userId;
    load(courseId, userId);
}

void CourseContentController::reuseOrLoad(const CourseContentController *loaded, const QString &courseId,
                                          const QString &userId)
{
    // A controller that is still loading or has failed is not reused, even for the same course and
    // user; this one then fetches for itself.
    if (loaded && loaded->m_courseId == courseId && loaded->m_userId == userId
        && std::holds_alternative<CourseContentLoaded>(loaded->m_state)) {
        m_courseId = courseId;
        m_userId = userId;
        // QList shares its data implicitly, so the copy does not duplicate the chapters.
        setState(loaded->m_state);
        return;
    }
    loadCourseContent(courseId, userId);
}

QCoro::Task<> CourseContentController::load(QString courseId, QString userId)
{
    // The controller may be deleted during the await; nothing of it may be touched afterwards
    // except through this guard.
    QPointer<CourseContentController> self(this);
    setState(CourseContentLoading{});
    CourseContentState outcome;
    try {
        // Done inside the try, so an exception from the lookup ends as an error state too.
        if (!m_service)
            m_service = ServiceRegistry::instance().get<CourseService>();
        // A copy of its own keeps the service alive across the await even if the controller goes.
        auto service = m_service;
        // Awaited into a named value first: g++ 12 destroys a co_await result used directly
        // inside a braced initialiser twice.
        QList<Chapter> chapters = co_await service->getCourseContent(courseId, userId);
        outcome = CourseContentLoaded{std::move(chapters)};
    } catch (const SessionKickedError &e) {
        outcome = CourseContentError{e.text(), true};
    } catch (const std::exception &e) {
        qCWarning(lcCourseContent).noquote() << "CourseContentController:" << errorText(e);
        outcome = CourseContentError{errorText(e), false};
    } catch (...) {
        outcome = CourseContentError{currentExceptionText(std::current_exception()), false};
    }
    if (self)
        self->setState(std::move(outcome));
}

void CourseContentController::adoptAnswer(const QString &body)
{
    try {
        // The noted ids stay as they are, so reuseOrLoad elsewhere still matches against those of
        // the last load.
        setState(CourseContentLoaded{CourseRepository::decodeCourseContent(body)});
    } catch (const std::exception &e) {
        setState(CourseContentError{errorText(e), false});
    }
}

QList<Chapter> CourseContentController::chapters() const
{
    const auto *loaded = std::get_if<CourseContentLoaded>(&m_state);
    return loaded ? loaded->chapters : QList<Chapter>();
}

QString CourseContentController::message() const
{
    const auto *error = std::get_if<CourseContentError>(&m_state);
    return error ? error->message : QString();
}

bool CourseContentController::sessionKicked() const
{
    const auto *error = std::get_if<CourseContentError>(&m_state);
    return error && error->sessionKicked;
}
