#pragma once

#include "updates/desktop_update_settings.h"
#include "platform/auto_update_plugin.h"
#include "platform/host_platform.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include <QCoroTask>

#include "shared_run.h"

#include <memory>

class QJSEngine;
class QQmlEngine;
class DesktopUpdaterBridge;
class ProcessControl;

// On Windows and macOS: points the auto-update plug-in at the configured feed, asks it to check at
// start and whenever the dashboard shows, and treats every update it reports as mandatory. While
// one is pending the update gate covers the window; declining the plug-in's interface ends the
// app. Every failure fails open (logged, app usable). On other platforms nothing runs.
class DesktopUpdaterService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool mandatoryUpdatePending READ mandatoryUpdatePending NOTIFY mandatoryUpdatePendingChanged)
    Q_PROPERTY(bool active READ isActive CONSTANT)

public:
    DesktopUpdaterService(std::shared_ptr<DesktopUpdaterBridge> bridge, DesktopUpdateSettings settings,
                          HostPlatform platform, std::shared_ptr<ProcessControl> process, QObject *parent = nullptr);
    ~DesktopUpdaterService() override;
    // QML's singleton is the registry's instance; QML does not own it.
    static DesktopUpdaterService *create(QQmlEngine *, QJSEngine *);

    bool mandatoryUpdatePending() const { return m_pending; }
    // Whether this platform has a desktop updater at all (Windows, macOS).
    bool isActive() const { return isDesktopUpdatePlatform(m_platform); }

    // Memoised: the first call does the work; later calls share its pending or finished end.
    QCoro::Task<> initialize();
    // One check; a call while another runs shares that one. Its failure reaches the caller.
    QCoro::Task<> checkForUpdate(bool inBackground, QString reason);
    QCoro::Task<> dashboardCheck();
    QCoro::Task<> runMandatoryInstall();

    // Fire-and-forget forms for the pages and the shell (failures are logged inside).
    Q_INVOKABLE void startInitialize();
    Q_INVOKABLE void startDashboardCheck();
    Q_INVOKABLE void startMandatoryInstall();
    Q_INVOKABLE void exitApp();

    void handleEvent(const AutoUpdateEvent &event);

    // The pause between a declined update interface and the exit; tests shorten it.
    void setDeclineExitDelay(int ms) { m_declineExitDelayMs = ms; }

signals:
    void mandatoryUpdatePendingChanged();

private:
    QCoro::Task<> doInitialize();
    QCoro::Task<> doCheck(bool inBackground, QString reason);
    // A check once the plug-in is set up; its failure is logged with `failureLine`.
    QCoro::Task<> checkAfterInitialize(bool inBackground, QString reason, QString failureLine);
    void setPending(bool pending);
    std::optional<QString> feed() const;
    QString platformLabel() const;

    std::shared_ptr<DesktopUpdaterBridge> m_bridge;
    DesktopUpdateSettings m_settings;
    HostPlatform m_platform;
    std::shared_ptr<ProcessControl> m_process;
    bool m_pending = false;
    std::shared_ptr<SharedRun> m_initialization;
    CoalescedRun m_runningCheck;
    int m_declineExitDelayMs = 200;
};
