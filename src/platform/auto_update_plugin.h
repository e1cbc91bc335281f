#pragma once

#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

// What the desktop auto-update plug-in reports. The last four are the student leaving the
// plug-in's own update interface without installing.
enum class AutoUpdateEventKind {
    checkingForUpdate,
    updateAvailable,
    updateNotAvailable,
    updateDownloaded,
    error,
    beforeQuitForUpdate,
    userCancelled,
    userSkipped,
    userPostponed,
    userDismissed,
};

struct AutoUpdateEvent {
    AutoUpdateEventKind kind = AutoUpdateEventKind::checkingForUpdate;
    std::optional<QString> message; // only with `error`, when the plug-in gave one

    bool operator==(const AutoUpdateEvent &) const = default;
};

// Receives the plug-in's events, on the UI thread, in the order they happened.
class AutoUpdateListener
{
public:
    virtual ~AutoUpdateListener() = default;
    virtual void onAutoUpdateEvent(const AutoUpdateEvent &event) = 0;
};

// The desktop auto-update plug-in: a platform component that reads a release feed, downloads
// and installs releases and shows its own update interface. Its feed format, how it installs and
// what the interval means are its own business; the app only calls these operations and relies
// on the events above. Every operation is called on the UI thread and may throw (a std::exception)
// when the plug-in refuses; an adapter whose framework calls back on other threads hands the
// events over to the UI thread before reporting them.
class AutoUpdatePlugin
{
public:
    virtual ~AutoUpdatePlugin() = default;

    virtual void setFeedUrl(const QUrl &url) = 0;
    virtual void setScheduledCheckInterval(int seconds) = 0;
    // Asks for one check: in the background (only the plug-in's own notice when something is
    // found) or interactively (the plug-in presents the pending update for installation).
    // Completes once the plug-in has accepted the request, not when the check is over.
    virtual QCoro::Task<> checkForUpdates(bool inBackground) = 0;
    // Every event from now on goes to `listener` too (the listener outlives the plug-in's use).
    virtual void addListener(AutoUpdateListener *listener) = 0;
    virtual void removeListener(AutoUpdateListener *listener) = 0;
};

// The plug-in of this build's platform: on Linux, Android and iOS there is none, and every
// operation of the stand-in throws (nothing calls it there).
std::shared_ptr<AutoUpdatePlugin> createPlatformAutoUpdatePlugin();
