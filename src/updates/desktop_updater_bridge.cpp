/*
 * Sits between the auto-update plug-in and the services, passing requests down and events up. The
 * plug-in is given a raw pointer to the bridge, so the destructor has to take it back.
 */
#include "desktop_updater_bridge.h"

#include "desktop_updater_service.h"

DesktopUpdaterBridge::DesktopUpdaterBridge(std::shared_ptr<AutoUpdatePlugin> plugin) : m_plugin(std::move(plugin)) {}

DesktopUpdaterBridge::~DesktopUpdaterBridge()
{
    // m_attached is also true after a failed attach; only m_listening tells that there is a
    // registration to remove.
    if (m_listening)
        m_plugin->removeListener(this);
}

void DesktopUpdaterBridge::attach()
{
    if (m_attached)
        return;
    try {
        m_plugin->addListener(this);
        m_listening = true;
    } catch (...) {
        // Without events the app still runs; the updater simply stays quiet.
    }
    m_attached = true;
}

void DesktopUpdaterBridge::addListener(DesktopUpdaterService *service)
{
    attach();
    // A service added twice would otherwise handle each event twice.
    for (const auto &listener : std::as_const(m_listeners)) {
        if (listener == service)
            return;
    }
    m_listeners.append(service);
}

void DesktopUpdaterBridge::setFeedUrl(const QUrl &url)
{
    attach();
    m_plugin->setFeedUrl(url);
}

void DesktopUpdaterBridge::setScheduledCheckInterval(int seconds)
{
    attach();
    m_plugin->setScheduledCheckInterval(seconds);
}

QCoro::Task<> DesktopUpdaterBridge::checkForUpdates(bool inBackground)
{
    attach();
    // Keep the plug-in alive across the wait even if the bridge goes away.
    std::shared_ptr<AutoUpdatePlugin> plugin = m_plugin;
    co_await plugin->checkForUpdates(inBackground);
}

void DesktopUpdaterBridge::onAutoUpdateEvent(const AutoUpdateEvent &event)
{
    // The loop runs over a copy, so a handler may add a listener without disturbing it. A
    // destroyed service leaves a null QPointer, which is skipped.
    const auto listeners = m_listeners;
    for (const auto &listener : listeners) {
        if (listener)
            listener->handleEvent(event);
    }
}
