/*
 * Drives desktop updates: it sets up the plug-in through the bridge, starts checks and reacts to
 * the events that come back. Each entry point goes through initialize(), whose single run
 * registers the listener, sets the feed and makes the first check; later checks wait for that run.
 * Results do not return through the awaited tasks but through handleEvent(), which keeps
 * m_pending, the flag that decides whether closing the update interface ends the app.
 */
#include "desktop_updater_service.h"

#include "desktop_updater_bridge.h"
#include "shared_run.h"
#include "update_url_rules.h"
#include "updates_log.h"

#include "core/app_error.h"
#include "core/qml_instance.h"
#include "core/service_registry.h"
#include "platform/process_control.h"

#include <QPointer>
#include <QTimer>

namespace {

void logInfo(const QString &line)
{
    qCInfo(lcUpdates).noquote() << QStringLiteral("DesktopUpdaterService: ") + line;
}

void logFailure(const QString &line, std::exception_ptr error)
{
    qCWarning(lcUpdates).noquote() << QStringLiteral("DesktopUpdaterService: ") + line + currentExceptionText(error);
}

} // namespace

DesktopUpdaterService::DesktopUpdaterService(std::shared_ptr<DesktopUpdaterBridge> bridge, DesktopUpdateSettings settings,
                                             HostPlatform platform, std::shared_ptr<ProcessControl> process, QObject *parent)
    : QObject(parent),
      m_bridge(std::move(bridge)),
      m_settings(std::move(settings)),
      m_platform(platform),
      m_process(std::move(process))
{
}

DesktopUpdaterService::~DesktopUpdaterService() = default;

DesktopUpdaterService *DesktopUpdaterService::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(*ServiceRegistry::instance().get<DesktopUpdaterService>());
}

std::optional<QString> DesktopUpdaterService::feed() const
{
    return selectFeedUrl(m_settings, m_platform);
}

QString DesktopUpdaterService::platformLabel() const
{
    // Any platform but macOS is labelled Windows, which holds because doInitialize() calls this
    // only after isActive() has passed.
    return m_platform == HostPlatform::MacOS ? QStringLiteral("macOS") : QStringLiteral("Windows");
}

QCoro::Task<> DesktopUpdaterService::initialize()
{
    if (!m_initialization)
        m_initialization = SharedRun::start(doInitialize());
    // The local copy keeps the run alive during the wait even if the service, and with it
    // m_initialization, is destroyed.
    std::shared_ptr<SharedRun> run = m_initialization;
    co_await run->wait();
}

QCoro::Task<> DesktopUpdaterService::doInitialize()
{
    if (!isActive())
        co_return;
    const std::optional<QString> feedUrl = feed();
    // Returning here also leaves the service unregistered with the bridge, so it receives no
    // events from it.
    if (!feedUrl) {
        logInfo(QStringLiteral("disabled (invalid or missing %1 feed/config)").arg(platformLabel()));
        co_return;
    }
    std::shared_ptr<DesktopUpdaterBridge> bridge = m_bridge;
    try {
        // Listener and feed come before the check, so that its events have a receiver and the
        // plug-in knows where to look.
        bridge->addListener(this);
        bridge->setFeedUrl(QUrl(*feedUrl));
        bridge->setScheduledCheckInterval(m_settings.scheduledCheckSeconds);
        co_await checkForUpdate(true, QStringLiteral("app-open"));
    } catch (...) {
        // The error stops here, so initialize() ends normally and callers waiting on it carry on.
        // As the run is remembered, the setup is not tried again.
        logFailure(QStringLiteral("initialize failed (fail-open): "), std::current_exception());
    }
}

QCoro::Task<> DesktopUpdaterService::checkForUpdate(bool inBackground, QString reason)
{
    // Called at once, or not at all when a check is already running.
    co_await m_runningCheck.run([this, inBackground, reason] { return doCheck(inBackground, reason); });
}

QCoro::Task<> DesktopUpdaterService::doCheck(bool inBackground, QString reason)
{
    // Needed although doInitialize() tests the feed too: it ends normally without one, and
    // dashboard or mandatory checks then still arrive here.
    if (!feed())
        co_return;
    logInfo(QStringLiteral("check (%1, inBackground: %2)").arg(reason, inBackground ? QStringLiteral("true") : QStringLiteral("false")));
    std::shared_ptr<DesktopUpdaterBridge> bridge = m_bridge;
    co_await bridge->checkForUpdates(inBackground);
}

QCoro::Task<> DesktopUpdaterService::dashboardCheck()
{
    return checkAfterInitialize(true, QStringLiteral("dashboard"), QStringLiteral("dashboard check failed (fail-open): "));
}

QCoro::Task<> DesktopUpdaterService::runMandatoryInstall()
{
    return checkAfterInitialize(false, QStringLiteral("mandatory-install"),
                                QStringLiteral("mandatory install failed (fail-open): "));
}

QCoro::Task<> DesktopUpdaterService::checkAfterInitialize(bool inBackground, QString reason, QString failureLine)
{
    if (!isActive())
        co_return;
    // The service may be destroyed while initialize() is awaited. The QPointer turns null in that
    // case, and no member may be touched afterwards.
    QPointer<DesktopUpdaterService> self(this);
    co_await initialize();
    if (!self)
        co_return;
    try {
        // If this call was the one that started the initialization, the "app-open" check has
        // already finished and this is a second check.
        co_await checkForUpdate(inBackground, reason);
    } catch (...) {
        logFailure(failureLine, std::current_exception());
    }
}

void DesktopUpdaterService::startInitialize()
{
    // A QCoro task starts running when it is called, and dropping the task object does not cancel
    // it.
    auto task = initialize();
    Q_UNUSED(task);
}

void DesktopUpdaterService::startDashboardCheck()
{
    auto task = dashboardCheck();
    Q_UNUSED(task);
}

void DesktopUpdaterService::startMandatoryInstall()
{
    auto task = runMandatoryInstall();
    Q_UNUSED(task);
}

void DesktopUpdaterService::setPending(bool pending)
{
    // The notify signal goes out only on a real change, so repeated events of one kind do not make
    // QML bindings update again.
    if (m_pending == pending)
        return;
    m_pending = pending;
    emit mandatoryUpdatePendingChanged();
}

// Called by the bridge for each plug-in event. Only updateAvailable and updateNotAvailable change
// the pending state; after a download or an error it stays as it was, so an update already found
// remains mandatory.
void DesktopUpdaterService::handleEvent(const AutoUpdateEvent &event)
{
    switch (event.kind) {
    case AutoUpdateEventKind::checkingForUpdate:
        logInfo(QStringLiteral("checking for update"));
        break;
    case AutoUpdateEventKind::updateAvailable:
        logInfo(QStringLiteral("update available (mandatory)"));
        setPending(true);
        break;
    case AutoUpdateEventKind::updateNotAvailable:
        logInfo(QStringLiteral("update not available"));
        setPending(false);
        break;
    case AutoUpdateEventKind::updateDownloaded:
        logInfo(QStringLiteral("update downloaded"));
        break;
    case AutoUpdateEventKind::error:
        logInfo(QStringLiteral("error: ") + event.message.value_or(QStringLiteral("updater error")));
        break;
    case AutoUpdateEventKind::beforeQuitForUpdate:
        logInfo(QStringLiteral("before quit for update"));
        // An exception leaving this method would break the bridge's loop and keep the event from
        // the listeners after this one.
        try {
            m_process->requestClose();
        } catch (...) {
            logFailure(QStringLiteral("quit for update failed: "), std::current_exception());
        }
        break;
    case AutoUpdateEventKind::userCancelled:
    case AutoUpdateEventKind::userSkipped:
    case AutoUpdateEventKind::userPostponed:
    case AutoUpdateEventKind::userDismissed:
        // Closing the interface after an "update not available" answer lands here, since that
        // event cleared m_pending, and the app keeps running.
        if (!m_pending) {
            logInfo(QStringLiteral("update UI dismissed without pending update — ignore"));
            break;
        }
        // With this as its context object, the timer does not fire once the service is gone.
        logInfo(QStringLiteral("update declined by user — exit"));
        // Lets the plug-in's own window close first.
        QTimer::singleShot(m_declineExitDelayMs, this, &DesktopUpdaterService::exitApp);
        break;
    }
}

void DesktopUpdaterService::exitApp()
{
    logInfo(QStringLiteral("exiting — update required / declined"));
    try {
        exitOrRequestClose(*m_process);
    } catch (...) {
        logFailure(QStringLiteral("exit failed: "), std::current_exception());
    }
}
