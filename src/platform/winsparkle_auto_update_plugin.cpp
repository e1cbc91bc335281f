#include "winsparkle_auto_update_plugin.h"

#include "winsparkle_library.h"
#include "winsparkle_settings.h"

#include "core/app_error.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>

Q_LOGGING_CATEGORY(lcWinSparkle, "zxr.platform.autoupdate")

namespace {

// WinSparkle's callbacks carry no context: one adapter per process receives them.
QMutex g_instanceLock;
WinSparkleAutoUpdatePlugin *g_instance = nullptr;
QPointer<QObject> g_uiThread;
// Handed to WinSparkle, which may keep the pointer; one adapter per process uses it.
WinSparkleFunctions::ConfigMethods g_configMethods{};

void postKind(AutoUpdateEventKind kind)
{
    WinSparkleAutoUpdatePlugin::post(AutoUpdateEvent{kind, std::nullopt});
}

} // namespace

WinSparkleAutoUpdatePlugin::WinSparkleAutoUpdatePlugin(const QString &library, std::function<QByteArray()> publicKey,
                                                       std::shared_ptr<WinSparkleSettings> settings)
    : m_publicKey(std::move(publicKey))
    , m_settings(std::move(settings))
    , m_uiThread(std::make_unique<QObject>())
{
    std::string error;
    auto loaded = WinSparkleLibrary::open(library.toStdString(), error);
    if (!loaded) {
        qCWarning(lcWinSparkle).noquote() << "WinSparkleAutoUpdatePlugin: updater disabled (fail-open):"
                                          << QString::fromStdString(error);
        return;
    }
    QMutexLocker lock(&g_instanceLock);
    if (g_instance) {
        qCWarning(lcWinSparkle).noquote() << "WinSparkleAutoUpdatePlugin: updater disabled (fail-open): a second instance";
        return;
    }
    m_library = std::move(loaded);
    g_instance = this;
    g_uiThread = m_uiThread.get();
    // Its settings go through ours from the first one on (the schedule is written before it starts), and ours
    // never hand back a skipped version: the background checks would honour it, and every
    // offered update is required.
    if (m_settings) {
        g_configMethods = {&WinSparkleSettings::readCallback, &WinSparkleSettings::writeCallback,
                           &WinSparkleSettings::removeCallback, m_settings.get()};
        m_library->functions().setConfigMethods(&g_configMethods);
    }
}

WinSparkleAutoUpdatePlugin::~WinSparkleAutoUpdatePlugin()
{
    if (!m_library)
        return;
    // Stops WinSparkle's threads first, so no callback arrives once this is gone.
    if (m_started)
        m_library->functions().cleanup();
    QMutexLocker lock(&g_instanceLock);
    g_instance = nullptr;
    g_uiThread = nullptr;
}

void WinSparkleAutoUpdatePlugin::setFeedUrl(const QUrl &url)
{
    if (!m_library)
        return;
    // WinSparkle takes its settings only before it starts.
    if (m_started)
        throw AppError(QStringLiteral("WinSparkleAutoUpdatePlugin: the feed is fixed once the updater runs"));
    m_library->functions().setAppcastUrl(url.toEncoded().constData());
}

void WinSparkleAutoUpdatePlugin::setScheduledCheckInterval(int seconds)
{
    if (!m_library)
        return;
    if (m_started)
        throw AppError(QStringLiteral("WinSparkleAutoUpdatePlugin: the interval is fixed once the updater runs"));
    // 0 turns the framework's own schedule off; WinSparkle's shortest interval is one hour.
    const WinSparkleFunctions &f = m_library->functions();
    f.setAutomaticCheckForUpdates(seconds > 0 ? 1 : 0);
    if (seconds > 0)
        f.setUpdateCheckInterval(std::max(seconds, 3600));
}

QCoro::Task<> WinSparkleAutoUpdatePlugin::checkForUpdates(bool inBackground)
{
    if (!m_library)
        co_return;
    start();
    report(AutoUpdateEvent{AutoUpdateEventKind::checkingForUpdate, std::nullopt});
    // Both return at once; WinSparkle checks on a thread of its own and reports through the callbacks.
    if (inBackground)
        m_library->functions().checkUpdateWithoutUi();
    else
        m_library->functions().checkUpdateWithUi();
    co_return;
}

void WinSparkleAutoUpdatePlugin::start()
{
    if (m_started)
        return;
    const WinSparkleFunctions &f = m_library->functions();
    const QByteArray key = m_publicKey ? m_publicKey().trimmed() : QByteArray();
    if (key.isEmpty() || !f.setEddsaPublicKey(key.constData()))
        throw AppError(QStringLiteral("WinSparkleAutoUpdatePlugin: no usable update public key in this build"));

    f.setErrorCallback([] { postKind(AutoUpdateEventKind::error); });
    f.setDidFindUpdateCallback([] { postKind(AutoUpdateEventKind::updateAvailable); });
    f.setDidNotFindUpdateCallback([] { postKind(AutoUpdateEventKind::updateNotAvailable); });
    f.setUpdateCancelledCallback([] { postKind(AutoUpdateEventKind::userCancelled); });
    f.setUpdateSkippedCallback([] { postKind(AutoUpdateEventKind::userSkipped); });
    f.setUpdatePostponedCallback([] { postKind(AutoUpdateEventKind::userPostponed); });
    f.setUpdateDismissedCallback([] { postKind(AutoUpdateEventKind::userDismissed); });
    // The installer is downloaded and verified; WinSparkle starts it (return 0) once the app
    // agreed to close, which the app does on the before-quit event.
    f.setUserRunInstallerCallback([](const wchar_t *) {
        postKind(AutoUpdateEventKind::updateDownloaded);
        return 0;
    });
    f.setCanShutdownCallback([] { return 1; });
    f.setShutdownRequestCallback([] { postKind(AutoUpdateEventKind::beforeQuitForUpdate); });
    f.init();
    m_started = true;
}

void WinSparkleAutoUpdatePlugin::addListener(AutoUpdateListener *listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void WinSparkleAutoUpdatePlugin::removeListener(AutoUpdateListener *listener)
{
    m_listeners.removeAll(listener);
}

void WinSparkleAutoUpdatePlugin::post(AutoUpdateEvent event)
{
    QMutexLocker lock(&g_instanceLock);
    if (!g_uiThread)
        return;
    QMetaObject::invokeMethod(g_uiThread.data(), [event] {
        WinSparkleAutoUpdatePlugin *instance = nullptr;
        {
            QMutexLocker lock(&g_instanceLock);
            instance = g_instance;
        }
        if (instance)
            instance->report(event);
    }, Qt::QueuedConnection);
}

void WinSparkleAutoUpdatePlugin::report(const AutoUpdateEvent &event)
{
    const QList<AutoUpdateListener *> listeners = m_listeners;
    for (AutoUpdateListener *listener : listeners)
        listener->onAutoUpdateEvent(event);
}
