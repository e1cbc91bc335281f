#include "session_guard.h"

#include "accounts_log.h"
#include "auth_repository.h"
#include "backend/session_kicked_error.h"
#include "core/app_error.h"

#include <QGuiApplication>

SessionGuard::SessionGuard(std::shared_ptr<AuthRepository> repository, std::chrono::milliseconds interval,
                           QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_interval(interval)
{
}

SessionGuard::~SessionGuard()
{
    stop();
}

void SessionGuard::start(QString idUser, KickedCallback onKicked)
{
    stop();
    m_idUser = std::move(idUser);
    m_onKicked = std::move(onKicked);
    m_active = true;
    ++m_run;
    startObserving();
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(m_interval);
    connect(m_timer.get(), &QTimer::timeout, this, &SessionGuard::launchCheck);
    m_timer->start();
    launchCheck();
}

void SessionGuard::stop()
{
    m_active = false;
    ++m_run;
    m_timer.reset();
    m_idUser.reset();
    if (m_observing)
        stopObserving();
}

void SessionGuard::startObserving()
{
    // Only a GUI application has a lifecycle; a plain core application never leaves the foreground.
    if (auto app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
                              &SessionGuard::handleApplicationStateChanged);
    m_observing = true;
}

void SessionGuard::stopObserving()
{
    disconnect(m_lifecycle);
    m_lifecycle = {};
    m_observing = false;
}

void SessionGuard::handleApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && m_active)
        launchCheck();
}

void SessionGuard::launchCheck()
{
    [](QPointer<SessionGuard> guard) -> QCoro::Task<> {
        try {
            co_await guard->check();
        } catch (const std::exception &e) {
            qCWarning(lcAccounts).noquote() << QStringLiteral("SessionGuard: ") + errorText(e);
        }
    }(this);
}

QCoro::Task<> SessionGuard::check()
{
    if (!m_active || m_checking || !m_idUser || m_idUser->isEmpty())
        co_return;
    QPointer<SessionGuard> self(this);
    const quint64 run = m_run;
    // The repository is held by the coroutine too, so a guard deleted meanwhile is harmless.
    const std::shared_ptr<AuthRepository> repository = m_repository;
    m_checking = true;
    std::optional<QString> kickedMessage;
    try {
        co_await repository->checkSession();
    } catch (const SessionKickedError &e) {
        kickedMessage = e.message();
    } catch (const std::exception &) {
        // Network failures, time-outs and unreadable answers never sign the student out.
    }
    if (!self)
        co_return;
    m_checking = false;
    // A stop or a new start while the check ran: its answer belongs to a session that is gone.
    if (!kickedMessage || run != m_run)
        co_return;
    KickedCallback callback = m_onKicked;
    stop();
    if (callback)
        callback(*kickedMessage);
}
