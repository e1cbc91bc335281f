#pragma once

#include "auth_state.h"

#include <QObject>
#include <QVariantMap>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

class AuthService;
class SessionGuard;

// The application-wide authentication state: decides whether the home page shows the splash,
// the login page, the dashboard or the signed-in-elsewhere page. Each event starts its handler
// at once; a handler that waits lets later events run meanwhile. A state equal to the current
// one is not published again. Pages reach it as the QML singleton "AuthFlow".
class AuthFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap session READ session NOTIFY stateChanged)
    // The same student as a record (an empty one when nobody is signed in): what pages pass on.
    Q_PROPERTY(UserSession signedIn READ signedIn NOTIFY stateChanged)

public:
    enum Kind { AuthInitial, AuthLoading, Authenticated, SessionKicked, Unauthenticated };
    Q_ENUM(Kind)

    AuthFlow(std::shared_ptr<AuthService> service, std::shared_ptr<SessionGuard> guard, QObject *parent = nullptr);
    ~AuthFlow() override;
    // QML's singleton "AuthFlow" is the registry's instance; QML does not own it.
    static AuthFlow *create(QQmlEngine *, QJSEngine *);

    void add(AuthEvent event);
    const AuthState &state() const { return m_state; }

    Kind kind() const;
    // The state's message, "" when it has none.
    QString message() const;
    // The session's JSON form when signed in, else an empty map.
    QVariantMap session() const;
    UserSession signedIn() const;

    // After closing, the session guard's kicked callback adds nothing.
    void close();
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void appStarted() { add(::AppStarted{}); }
    Q_INVOKABLE void signIn(const QString &userName, const QString &password, bool remember)
    {
        add(SignInRequested{userName, password, remember});
    }
    Q_INVOKABLE void signOut() { add(SignOutRequested{}); }
    Q_INVOKABLE void kickDetected(const QString &message) { add(KickDetected{message}); }
    Q_INVOKABLE void acknowledgeKick() { add(KickAcknowledged{}); }

signals:
    void stateChanged();

private:
    void emitState(AuthState state);
    void startGuard(const UserSession &session);
    void stopGuard();
    void settle(AuthState next);

    QCoro::Task<> onAppStarted();
    QCoro::Task<> onSignInRequested(SignInRequested event);
    QCoro::Task<> onSignOutRequested();
    void onKickDetected(const KickDetected &event);
    QCoro::Task<> onKickAcknowledged();
    // Stops the guard, signs out (a failing local store is only logged) and shows `next`.
    QCoro::Task<> signOutTo(bool forgetCredentials, ::Unauthenticated next);

    std::shared_ptr<AuthService> m_service;
    std::shared_ptr<SessionGuard> m_guard;
    AuthState m_state = ::AuthInitial{};
    bool m_closed = false;
};
