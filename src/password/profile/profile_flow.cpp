/*
 * Drives the profile page as a small state machine held in one variant. The public calls start
 * coroutines that set a waiting state, ask a service and turn its answer or failure into the next
 * state; each change goes through setState(), which also rebuilds the cards. The coroutines can
 * outlive the page, so after a wait they reach the holder only through a guarded pointer. A
 * password change needs a loaded profile and travels inside that state as flags.
 */
#include "profile_flow.h"

#include "profile_course_card.h"

#include "accounts/auth_error.h"
#include "accounts/auth_service.h"
#include "backend/session_kicked_error.h"
#include "core/app_error.h"
#include "core/service_registry.h"
#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"

#include <QPointer>

ProfileFlow::ProfileFlow(QObject *parent) : QObject(parent), m_cards(new ProfileCourseListModel(this)) {}

ProfileFlow::ProfileFlow(std::shared_ptr<CourseService> courses, std::shared_ptr<AuthService> auth, QObject *parent)
    : QObject(parent), m_courses(std::move(courses)), m_auth(std::move(auth)), m_cards(new ProfileCourseListModel(this))
{
}

ProfileFlow::~ProfileFlow() = default;

std::shared_ptr<CourseService> ProfileFlow::courseService()
{
    // Looked up on first use and then kept, so a service handed to the constructor is never
    // replaced by the registry's.
    if (!m_courses)
        m_courses = ServiceRegistry::instance().get<CourseService>();
    return m_courses;
}

std::shared_ptr<AuthService> ProfileFlow::authService()
{
    if (!m_auth)
        m_auth = ServiceRegistry::instance().get<AuthService>();
    return m_auth;
}

void ProfileFlow::adoptCourseList(const QString &body)
{
    try {
        // Goes straight to the result without a loading state or a service. A body that cannot be
        // decoded ends as a load failure, so no exception reaches QML.
        setState(::ProfileLoaded{CourseRepository::decodeCourseList(body, {}), false, false, std::nullopt});
    } catch (const std::exception &e) {
        setState(::ProfileLoadFailed{errorText(e)});
    }
}

void ProfileFlow::setState(ProfileState state)
{
    // An equal state emits nothing. A new holder already starts as loading, so its first
    // loadProfile() gives no signal until the outcome arrives.
    if (state == m_state)
        return;
    m_state = std::move(state);
    // Stays empty for each state but the loaded one, which clears the list while a reload runs.
    QList<ProfileCourseCard> cards;
    if (const auto *loaded = std::get_if<::ProfileLoaded>(&m_state)) {
        for (const CourseItem &course : loaded->courses)
            cards.append(ProfileCourseCard::of(course));
    }
    // Updated before the signal, so a listener that reads the cards finds them matching the new
    // state. When only the password flags change, the cards are equal and the model does not
    // reset.
    m_cards->setCards(cards);
    emit stateChanged();
}

void ProfileFlow::loadProfile(const QString &idUser)
{
    onLoadProfile(idUser);
}

void ProfileFlow::changePassword(const QString &idUser, const QString &oldPassword, const QString &newPassword,
                                 const QString &confirmation, const QString &userName)
{
    // Ignored unless the courses are loaded, since the result has to be shown in a loaded state.
    if (const auto *loaded = std::get_if<::ProfileLoaded>(&m_state))
        onChangePassword(*loaded, idUser, oldPassword, newPassword, confirmation, userName);
}

QCoro::Task<> ProfileFlow::onLoadProfile(QString idUser)
{
    // Becomes null when the page drops this holder during the wait. The id is taken by value for
    // the same reason: a reference could dangle once the coroutine is suspended.
    QPointer<ProfileFlow> self(this);
    setState(::ProfileLoading{});
    std::shared_ptr<CourseService> courses;
    ProfileState outcome;
    try {
        // Fetched inside the try, so a failing lookup also ends as a load failure; the local
        // pointer keeps the service alive during the wait.
        courses = courseService();
        const QList<CourseItem> owned = co_await courses->getCourses(idUser);
        outcome = ::ProfileLoaded{owned, false, false, std::nullopt};
    } catch (const SessionKickedError &e) {
        // Handled ahead of the general case, because an ended session has a state of its own
        // instead of a load failure.
        outcome = ::ProfileSessionEnded{e.text()};
    } catch (const std::exception &e) {
        outcome = ::ProfileLoadFailed{errorText(e)};
    } catch (...) {
        outcome = ::ProfileLoadFailed{currentExceptionText(std::current_exception())};
    }
    if (self)
        self->setState(std::move(outcome));
}

QCoro::Task<> ProfileFlow::onChangePassword(::ProfileLoaded current, QString idUser, QString oldPassword,
                                            QString newPassword, QString confirmation, QString userName)
{
    QPointer<ProfileFlow> self(this);
    // Works on its own copy of the loaded state, as setState() replaces the one in m_state.
    // Clearing the last result keeps an old success or error from showing during the new attempt.
    current.changingPassword = true;
    current.passwordChanged = false;
    current.passwordError.reset();
    setState(current);
    std::optional<QString> failure;
    try {
        const std::shared_ptr<AuthService> auth = authService();
        co_await auth->changePassword(idUser, newPassword, oldPassword, confirmation, userName);
    } catch (const AuthError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = errorText(e);
    } catch (...) {
        failure = currentExceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    // Courses may have been reloaded meanwhile: keep the newest list.
    ::ProfileLoaded next = current;
    if (const auto *loaded = std::get_if<::ProfileLoaded>(&self->m_state))
        next.courses = loaded->courses;
    next.changingPassword = false;
    // Success and error exclude each other: without a failure this is true and the error is empty,
    // with one it is false and the error holds the text.
    next.passwordChanged = !failure.has_value();
    next.passwordError = failure;
    self->setState(std::move(next));
}

QString ProfileFlow::message() const
{
    if (const auto *failed = std::get_if<::ProfileLoadFailed>(&m_state))
        return failed->message;
    if (const auto *ended = std::get_if<::ProfileSessionEnded>(&m_state))
        return ended->message;
    return {};
}

bool ProfileFlow::changingPassword() const
{
    const auto *loaded = std::get_if<::ProfileLoaded>(&m_state);
    return loaded && loaded->changingPassword;
}

bool ProfileFlow::passwordChanged() const
{
    const auto *loaded = std::get_if<::ProfileLoaded>(&m_state);
    return loaded && loaded->passwordChanged;
}

QString ProfileFlow::passwordError() const
{
    // Empty text stands both for no error and for a profile that is not loaded.
    const auto *loaded = std::get_if<::ProfileLoaded>(&m_state);
    return loaded && loaded->passwordError ? *loaded->passwordError : QString();
}
