#pragma once

#include "platform/auto_update_plugin.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <memory>

class DesktopUpdaterService;

// The app's adapter to the desktop auto-update plug-in: forwards the services' requests and hands
// each of the plug-in's events to the listening services in order. Every operation first attaches
// the bridge to the plug-in, once; a failed attach is ignored.
class DesktopUpdaterBridge : public AutoUpdateListener
{
public:
    explicit DesktopUpdaterBridge(std::shared_ptr<AutoUpdatePlugin> plugin);
    ~DesktopUpdaterBridge() override;

    void addListener(DesktopUpdaterService *service);
    void setFeedUrl(const QUrl &url);
    void setScheduledCheckInterval(int seconds);
    QCoro::Task<> checkForUpdates(bool inBackground);

    bool isAttached() const { return m_attached; }
    int listenerCount() const { return int(m_listeners.size()); }

    void onAutoUpdateEvent(const AutoUpdateEvent &event) override;

private:
    void attach();

    std::shared_ptr<AutoUpdatePlugin> m_plugin;
    QList<QPointer<DesktopUpdaterService>> m_listeners;
    bool m_attached = false;
    bool m_listening = false;
};
