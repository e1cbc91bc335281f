/*
 * Decides on mobile platforms whether the installed build may go on, and holds the state that the
 * update gate shows. A check passes through check(), the shared run, doCheck(), which absorbs
 * failures, and runCheck(), which fetches and judges the answer; setRequired() then stores the
 * outcome and notifies QML. openDownload() and exitForUpdate() serve the gate, the former needing
 * a payload stored by an earlier check. The service may be destroyed while a request is pending,
 * so code after that await must test for this before it touches a member.
 */
#include "mobile_updater_service.h"

#include "mobile_update_api.h"
#include "shared_run.h"
#include "update_url_rules.h"
#include "updates_log.h"

#include "backend/json_decode.h"
#include "backend/transport_error.h"
#include "build_config.h"
#include "core/app_error.h"
#include "core/qml_instance.h"
#include "core/service_registry.h"
#include "platform/process_control.h"
#include "platform/url_launcher.h"

#include <QPointer>
#include <QUrl>

namespace {

void logInfo(const QString &line)
{
    qCInfo(lcUpdates).noquote() << QStringLiteral("MobileUpdaterService: ") + line;
}

void logWarning(const QString &line)
{
    qCWarning(lcUpdates).noquote() << QStringLiteral("MobileUpdaterService: ") + line;
}

} // namespace

MobileUpdaterService::MobileUpdaterService(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_api(std::move(dependencies.api)),
      m_settings(std::move(dependencies.settings)),
      m_platform(dependencies.platform),
      m_packageInfoReader(std::move(dependencies.packageInfo)),
      m_launcher(std::move(dependencies.launcher)),
      m_process(std::move(dependencies.process))
{
}

MobileUpdaterService::~MobileUpdaterService() = default;

MobileUpdaterService *MobileUpdaterService::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(*ServiceRegistry::instance().get<MobileUpdaterService>());
}

QString MobileUpdaterService::gateMessage() const
{
    // A message of nothing but spaces trims to empty and so gives way to the default text, as does
    // having no required update.
    const QString message = m_requiredUpdate ? m_requiredUpdate->message.trimmed() : QString();
    if (!message.isEmpty())
        return message;
    return QStringLiteral("Đã có phiên bản mới. Bạn phải cập nhật để tiếp tục sử dụng ứng dụng. Nếu không cập nhật, ứng dụng sẽ thoát.");
}

QStringList MobileUpdaterService::fixedDownloadHosts()
{
    // Hosts are compared whole, so each store host needs its own entry; the last two are cut out
    // of the addresses set at build time.
    return {QStringLiteral("play.google.com"),      QStringLiteral("apps.apple.com"),
            QStringLiteral("itunes.apple.com"),     QStringLiteral("testflight.apple.com"),
            QUrl(QStringLiteral(ZXR_BUILTIN_API_BASE_URL)).host(), QUrl(QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL)).host()};
}

QCoro::Task<> MobileUpdaterService::check(QString reason)
{
    if (!isActive())
        co_return;
    // Called at once, or not at all when a check is already running.
    co_await m_runningCheck.run([this, reason] { return doCheck(reason); });
}

void MobileUpdaterService::startCheck(const QString &reason)
{
    // The task can be dropped because a QCoro coroutine starts at once and runs on without its
    // handle. No failure is lost with it, since doCheck() has already caught and logged it.
    auto task = check(reason);
    Q_UNUSED(task);
}

// Catches whatever runCheck() throws, so callers sharing the run see a normal end. A failed check
// leaves the gate as it was: closed if nothing was required before, still raised if an earlier
// check required an update.
QCoro::Task<> MobileUpdaterService::doCheck(QString reason)
{
    const QString platform = mobilePlatformName(m_platform).value_or(QString());
    try {
        co_await runCheck(reason, platform);
    } catch (...) {
        qCWarning(lcUpdates).noquote() << QStringLiteral("MobileUpdaterService: ") + reason
                + QStringLiteral(" check failed (fail-open): ") + currentExceptionText(std::current_exception());
    }
}

QCoro::Task<> MobileUpdaterService::runCheck(QString reason, QString platform)
{
    // check() has already turned other platforms away, so whatever is not iOS takes the Android
    // address.
    const QString checkUrl = m_platform == HostPlatform::IOS ? m_settings.iosCheckUrl : m_settings.androidCheckUrl;
    // A disabled setting or a refused address ends the run before any request and leaves the gate
    // unchanged.
    if (!m_settings.enabled || !isAllowedUpdateUrl(checkUrl, m_settings.allowedHosts)) {
        logInfo(QStringLiteral("disabled (invalid config for %1)").arg(platform));
        co_return;
    }
    // Read once per run and kept.
    if (!m_packageInfo)
        m_packageInfo = m_packageInfoReader();
    const QString version = m_packageInfo->version.trimmed();
    // Text that is not a number gives 0, which counts as older than any current build above 0.
    const qint64 installedBuild = parseBuildNumber(m_packageInfo->buildNumber.trimmed());
    logInfo(QStringLiteral("check (%1, platform: %2, installed %3+%4)").arg(reason, platform, version).arg(installedBuild));

    // The service can be destroyed during the await. The local shared pointer keeps the API object
    // alive for the request, and the guard tells afterwards whether the members may still be used.
    QPointer<MobileUpdaterService> self(this);
    std::shared_ptr<MobileUpdateApi> api = m_api;
    const HttpAnswer answer = co_await api->fetchManifest(platform, installedBuild, version);
    if (!self)
        co_return;
    // Any status but 200 counts as a failure, other 2xx codes included; the exception ends in the
    // log line of doCheck().
    if (answer.status != 200) {
        throw TransportError(TransportErrorKind::badResponse,
                             QStringLiteral("Mobile update check HTTP %1").arg(answer.status),
                             TransportResponse{answer.status, answer.body});
    }
    const QJsonObject object = decodeJsonObject(answer.body);
    // The key alone is enough: an "error" whose value is null fails the check too.
    if (object.contains(QStringLiteral("error")))
        throw AppError(QStringLiteral("Mobile update check error: ") + readText(object.value(QStringLiteral("error"))));
    const MobileUpdatePayload payload = MobileUpdatePayload::fromJson(object);

    const QString installed = QStringLiteral("%1+%2").arg(version).arg(installedBuild);
    const QString server = QStringLiteral("%1+%2").arg(payload.version).arg(payload.build);
    // For example, installed build 41 against server build 42 with a download address and no
    // explicit flag is required.
    switch (decideMobileUpdate(installedBuild, payload)) {
    case MobileUpdateDecision::required:
        logInfo(QStringLiteral("update required (installed %1 → %2)").arg(installed, server));
        setRequired(payload);
        break;
    case MobileUpdateDecision::upToDate:
        logInfo(QStringLiteral("up to date (installed %1, server %2)").arg(installed, server));
        // Clears a gate raised by an earlier check; the incomplete case below leaves such a gate
        // standing.
        setRequired(std::nullopt);
        break;
    case MobileUpdateDecision::incomplete:
        logInfo(QStringLiteral("incomplete server payload — ignore"));
        break;
    }
}

void MobileUpdaterService::setRequired(std::optional<MobileUpdatePayload> payload)
{
    const bool required = payload.has_value();
    // The flag notifies when it changes; a different required payload also refreshes the gate.
    const bool changed = required != m_updateRequired || m_requiredUpdate != payload;
    // Both members are set before the signal, because bindings read updateRequired and gateMessage
    // again as soon as it fires.
    m_requiredUpdate = std::move(payload);
    m_updateRequired = required;
    if (changed)
        emit updateRequiredChanged();
}

void MobileUpdaterService::openDownload()
{
    if (!m_requiredUpdate)
        return;
    const QString url = m_requiredUpdate->downloadUrl.trimmed();
    if (url.isEmpty())
        return;
    // Tested here rather than on arrival, so a payload with a refused address still raises the
    // gate but its button opens nothing.
    if (!isAllowedUpdateUrl(url, m_settings.allowedHosts + fixedDownloadHosts())) {
        logWarning(QStringLiteral("blocked invalid downloadUrl: ") + url);
        return;
    }
    try {
        if (!m_launcher->openExternal(QUrl(url)))
            logWarning(QStringLiteral("could not open downloadUrl: ") + url);
    } catch (...) {
        logWarning(QStringLiteral("open downloadUrl failed: ") + currentExceptionText(std::current_exception()));
    }
}

void MobileUpdaterService::exitForUpdate()
{
    logInfo(QStringLiteral("exiting — update required / declined"));
    try {
        exitOrRequestClose(*m_process);
    } catch (...) {
        logWarning(QStringLiteral("exit failed: ") + currentExceptionText(std::current_exception()));
    }
}
