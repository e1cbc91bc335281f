#pragma once

#include "mobile_update_payload.h"

#include "updates/mobile_update_settings.h"
#include "platform/host_platform.h"
#include "platform/package_info.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include "shared_run.h"

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;
class MobileUpdateApi;
class ProcessControl;
class UrlLauncher;

// On Android and iOS: asks the service which build is current and whether it is required; an
// installed build that is too old raises the mobile update gate, whose button opens the store or
// download page. Every failure fails open. Elsewhere the check returns at once.
class MobileUpdaterService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY updateRequiredChanged)
    // The gate's message: the server's, trimmed, or the default text with its closing sentence.
    Q_PROPERTY(QString gateMessage READ gateMessage NOTIFY updateRequiredChanged)
    Q_PROPERTY(bool active READ isActive CONSTANT)

public:
    struct Dependencies {
        std::shared_ptr<MobileUpdateApi> api;
        MobileUpdateSettings settings;
        HostPlatform platform = currentHostPlatform();
        PackageInfoReader packageInfo = buildPackageInfo;
        std::shared_ptr<UrlLauncher> launcher;
        std::shared_ptr<ProcessControl> process;
    };

    explicit MobileUpdaterService(Dependencies dependencies, QObject *parent = nullptr);
    ~MobileUpdaterService() override;
    // QML's singleton is the registry's instance; QML does not own it.
    static MobileUpdaterService *create(QQmlEngine *, QJSEngine *);

    bool updateRequired() const { return m_updateRequired; }
    const std::optional<MobileUpdatePayload> &requiredUpdate() const { return m_requiredUpdate; }
    QString gateMessage() const;
    bool isActive() const { return isMobilePlatform(m_platform); }

    // reason: "app_start" or "dashboard". A call while a check runs shares that check.
    QCoro::Task<> check(QString reason);
    Q_INVOKABLE void startCheck(const QString &reason);
    Q_INVOKABLE void openDownload();
    Q_INVOKABLE void exitForUpdate();

    // Stores' and the service's own hosts, which a download address may use besides the
    // configured ones.
    static QStringList fixedDownloadHosts();

signals:
    void updateRequiredChanged();

private:
    QCoro::Task<> doCheck(QString reason);
    QCoro::Task<> runCheck(QString reason, QString platform);
    void setRequired(std::optional<MobileUpdatePayload> payload);

    std::shared_ptr<MobileUpdateApi> m_api;
    MobileUpdateSettings m_settings;
    HostPlatform m_platform;
    PackageInfoReader m_packageInfoReader;
    std::optional<PackageInfo> m_packageInfo;
    std::shared_ptr<UrlLauncher> m_launcher;
    std::shared_ptr<ProcessControl> m_process;
    bool m_updateRequired = false;
    std::optional<MobileUpdatePayload> m_requiredUpdate;
    CoalescedRun m_runningCheck;
};
