#pragma once

#include "auto_update_plugin.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class WinSparkleLibrary;
class WinSparkleSettings;

// The desktop auto-update plug-in on Windows, over WinSparkle's C interface. The framework's
// library is looked up at run time: without it (or without the functions used here) the updater
// is disabled with one log line and every operation does nothing, so the app stays usable.
// WinSparkle reports from its own threads; the events are handed to the UI thread and reported
// there in arrival order.
class WinSparkleAutoUpdatePlugin : public AutoUpdatePlugin
{
public:
    // `library`: the framework's file name or path ("WinSparkle"); `publicKey`: the EdDSA public
    // key the downloads are verified with (in this program, its "EDDSA"/"EDDSAPUB" resource);
    // `settings`: where the framework keeps its own settings.
    WinSparkleAutoUpdatePlugin(const QString &library, std::function<QByteArray()> publicKey,
                               std::shared_ptr<WinSparkleSettings> settings);
    ~WinSparkleAutoUpdatePlugin() override;

    bool available() const { return m_library != nullptr; }

    void setFeedUrl(const QUrl &url) override;
    void setScheduledCheckInterval(int seconds) override;
    QCoro::Task<> checkForUpdates(bool inBackground) override;
    void addListener(AutoUpdateListener *listener) override;
    void removeListener(AutoUpdateListener *listener) override;

    // Reports an event to the listeners of the adapter in use; callable from any thread.
    static void post(AutoUpdateEvent event);

private:
    void start();
    void report(const AutoUpdateEvent &event);

    std::unique_ptr<WinSparkleLibrary> m_library;
    std::function<QByteArray()> m_publicKey;
    std::shared_ptr<WinSparkleSettings> m_settings;
    QList<AutoUpdateListener *> m_listeners;
    std::unique_ptr<QObject> m_uiThread; // events are queued to the thread this lives on
    bool m_started = false;
};
