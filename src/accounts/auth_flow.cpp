/*
 * Runs the authentication state machine: an event enters through add(), its handler does the work,
 * and emitState() publishes the resulting state to QML. Restore and sign-in publish a loading
 * state, wait for the service, and end in settle(), which also starts or stops the session guard.
 * The guard reports a kick by adding an event like the others, and the sign-out paths share
 * signOutTo(). Handlers that wait must check that this object still exists before they touch it
 * again.
 */
#include "auth_flow.h"

#include "accounts_log.h"
#include "auth_error.h"
#include "auth_service.h"
#include "session_guard.h"

#include "core/app_error.h"
#include "core/qml_instance.h"
#include "core/service_registry.h"

#include <QPointer>

namespace {

// Merges several lambdas into one visitor whose call operator is chosen by the type held in the
// variant. A variant type that no lambda accepts makes std::visit fail to compile, so a new event
// or state cannot be forgotten here.
template<class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Deduces the base types from the lambdas, so callers can write Overloaded{...} without naming
// them.
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

AuthFlow::AuthFlow(std::shared_ptr<AuthService> service, std::shared_ptr<SessionGuard> guard, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_guard(std::move(guard))
{
}

AuthFlow::~AuthFlow()
{
    // The guard is shared and may outlive this object. Closing first makes a late callback do
    // nothing even before QPointer is cleared, which happens later, in the QObject destructor.
    close();
}

AuthFlow *AuthFlow::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(*ServiceRegistry::instance().get<AuthFlow>());
}

void AuthFlow::close()
{
    m_closed = true;
}

void AuthFlow::add(AuthEvent event)
{
    // The tasks returned by the handlers are dropped: each handler runs up to its first real wait
    // inside this call and finishes later by itself.
    std::visit(Overloaded{
                   [this](const ::AppStarted &) { onAppStarted(); },
                   [this](const SignInRequested &e) { onSignInRequested(e); },
                   [this](const SignOutRequested &) { onSignOutRequested(); },
                   [this](const KickDetected &e) { onKickDetected(e); },
                   [this](const KickAcknowledged &) { onKickAcknowledged(); },
               },
               event);
}

AuthFlow::Kind AuthFlow::kind() const
{
    // Inside the class the plain names are the enumerators of Kind, so the state types of the same
    // names need the leading `::`.
    return std::visit(Overloaded{
                          [](const ::AuthInitial &) { return AuthInitial; },
                          [](const ::AuthLoading &) { return AuthLoading; },
                          [](const ::Authenticated &) { return Authenticated; },
                          [](const ::SessionKicked &) { return SessionKicked; },
                          [](const ::Unauthenticated &) { return Unauthenticated; },
                      },
                      m_state);
}

QString AuthFlow::message() const
{
    if (auto kicked = std::get_if<::SessionKicked>(&m_state))
        return kicked->message;
    if (auto signedOut = std::get_if<::Unauthenticated>(&m_state))
        return signedOut->message.value_or(QString());
    return {};
}

QVariantMap AuthFlow::session() const
{
    if (auto signedIn = std::get_if<::Authenticated>(&m_state))
        return signedIn->session.toVariantMap();
    return {};
}

UserSession AuthFlow::signedIn() const
{
    if (auto signedIn = std::get_if<::Authenticated>(&m_state))
        return signedIn->session;
    return {};
}

void AuthFlow::emitState(AuthState state)
{
    if (state == m_state)
        return;
    // Stored before the signal, because slots read the properties back from m_state.
    m_state = std::move(state);
    emit stateChanged();
}

void AuthFlow::startGuard(const UserSession &session)
{
    // The callback is held by the guard, so it must not keep a raw pointer to this object.
    QPointer<AuthFlow> self(this);
    m_guard->start(session.idUser, [self](const QString &message) {
        if (self && !self->isClosed())
            self->add(KickDetected{message});
    });
}

void AuthFlow::stopGuard()
{
    m_guard->stop();
}

QCoro::Task<> AuthFlow::onAppStarted()
{
    QPointer<AuthFlow> self(this);
    // Keeps the service alive through the wait even if this object, and its own reference, goes
    // away.
    const std::shared_ptr<AuthService> service = m_service;
    emitState(::AuthLoading{});
    // Stands when restore() returns none: the login page then appears without a message.
    AuthState next = ::Unauthenticated{};
    try {
        const std::optional<UserSession> session = co_await service->restore();
        if (session)
            next = ::Authenticated{*session};
    } catch (const AuthError &e) {
        next = ::Unauthenticated{e.message()};
    } catch (const std::exception &e) {
        next = ::Unauthenticated{errorText(e)};
    }
    // Null when the object was destroyed during the wait; the outcome is then discarded.
    if (self)
        settle(std::move(next));
}

// The outcome of a restore or sign-in: the guard runs exactly while signed in.
void AuthFlow::settle(AuthState next)
{
    // The guard is switched before the state is published, so slots of stateChanged already find
    // it running or stopped to match.
    if (auto signedIn = std::get_if<::Authenticated>(&next))
        startGuard(signedIn->session);
    else
        stopGuard();
    emitState(std::move(next));
}

QCoro::Task<> AuthFlow::onSignInRequested(SignInRequested event)
{
    QPointer<AuthFlow> self(this);
    const std::shared_ptr<AuthService> service = m_service;
    emitState(::AuthLoading{});
    AuthState next = ::Unauthenticated{};
    try {
        // Awaited into a variable of its own: g++ 12 mishandles a co_await inside a braced initialiser.
        const UserSession session = co_await service->signIn(event.userName, event.password, event.remember);
        next = ::Authenticated{session};
    } catch (const AuthError &e) {
        // An AuthError is already worded for the student and is shown as it is; other failures get
        // a prefix below.
        next = ::Unauthenticated{e.message()};
    } catch (const std::exception &e) {
        next = ::Unauthenticated{QStringLiteral("Đăng nhập thất bại: ") + errorText(e)};
    }
    if (self)
        settle(std::move(next));
}

QCoro::Task<> AuthFlow::onSignOutRequested()
{
    emitState(::AuthLoading{});
    ::Unauthenticated next{QStringLiteral("Đã đăng xuất")};
    // An explicit sign-out also forgets the remembered credentials, so the next start cannot sign
    // in by itself.
    co_await signOutTo(true, std::move(next));
}

void AuthFlow::onKickDetected(const KickDetected &event)
{
    // Only the guard stops here. The stored session and cookies stay until the student
    // acknowledges the kick.
    stopGuard();
    emitState(::SessionKicked{event.message});
}

QCoro::Task<> AuthFlow::onKickAcknowledged()
{
    ::Unauthenticated next;
    // Being kicked keeps the remembered credentials, and the login page opens without a message.
    co_await signOutTo(false, std::move(next));
}

QCoro::Task<> AuthFlow::signOutTo(bool forgetCredentials, ::Unauthenticated next)
{
    QPointer<AuthFlow> self(this);
    const std::shared_ptr<AuthService> service = m_service;
    // Stopped before the stored session is cleared, so the guard is not left watching a session
    // that is being removed.
    stopGuard();
    try {
        co_await service->signOut(forgetCredentials);
    } catch (const std::exception &e) {
        // The student is leaving (or was sent away): show the login page even if a local store failed.
        qCWarning(lcAccounts).noquote() << QStringLiteral("AuthFlow: sign-out failed: ") + errorText(e);
    }
    if (self)
        emitState(std::move(next));
}
