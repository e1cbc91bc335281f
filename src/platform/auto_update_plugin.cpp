/*
 * Chooses the update plug-in at compile time: WinSparkle on Windows, elsewhere a class that
 * refuses with an AppError. Callers hold an AutoUpdatePlugin either way, so a missing framework
 * shows only when an operation is used.
 */
#include "auto_update_plugin.h"

#include "core/app_error.h"

#if defined(Q_OS_WIN)
#include "winsparkle_auto_update_plugin.h"
#include "winsparkle_library.h"
#include "winsparkle_settings.h"
#endif

namespace {

// Where no update framework exists: every operation refuses.
class MissingAutoUpdatePlugin : public AutoUpdatePlugin
{
public:
    void setFeedUrl(const QUrl &) override { refuse(); }
    void setScheduledCheckInterval(int) override { refuse(); }
    QCoro::Task<> checkForUpdates(bool) override
    {
        // Inside a coroutine the exception is kept in the task and surfaces when that is awaited,
        // whereas setFeedUrl throws at the call.
        refuse();
        co_return;
    }
    void addListener(AutoUpdateListener *) override { refuse(); }
    // addListener throws, so there is never a listener to remove.
    void removeListener(AutoUpdateListener *) override {}

private:
    [[noreturn]] static void refuse()
    {
        throw AppError(QStringLiteral("no auto-update plug-in on this platform"));
    }
};

} // namespace

std::shared_ptr<AutoUpdatePlugin> createPlatformAutoUpdatePlugin()
{
#if defined(Q_OS_WIN)
    // WinSparkle.dll beside the program; the key is the one the build put into the program.
    return std::make_shared<WinSparkleAutoUpdatePlugin>(QStringLiteral("WinSparkle"),
                                                        [] { return QByteArray::fromStdString(executableEddsaPublicKey()); },
                                                        WinSparkleSettings::forThisUser());
#else
    return std::make_shared<MissingAutoUpdatePlugin>();
#endif
}
