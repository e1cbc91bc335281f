#pragma once

#include "auto_update_plugin.h"

#include "core/app_error.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoroSignal>

// A stand-in for the desktop auto-update plug-in: remembers every call in order, refuses the
// operations a test names, can hold check requests open until released, and reports the events a
// test emits to every listener. For tests and previews.
class RecordingAutoUpdatePlugin : public QObject, public AutoUpdatePlugin
{
    Q_OBJECT

public:
    // "setFeedUrl https://...", "setScheduledCheckInterval 86400", "checkForUpdates background",
    // "checkForUpdates interactive", "addListener".
    const QStringList &calls() const { return m_calls; }
    int callCount(const QString &prefix) const
    {
        int n = 0;
        for (const QString &call : m_calls)
            n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }
    int listenerCount() const { return int(m_listeners.size()); }

    // Operations named here ("setFeedUrl", "checkForUpdates", "addListener", ...) throw.
    void refuse(const QStringList &operations) { m_refused = operations; }
    // While held, check requests wait until release().
    void holdChecks(bool hold) { m_hold = hold; }
    void release() { emit released(); }

    void emitEvent(AutoUpdateEventKind kind, std::optional<QString> message = std::nullopt)
    {
        const AutoUpdateEvent event{kind, std::move(message)};
        const QList<AutoUpdateListener *> listeners = m_listeners;
        for (AutoUpdateListener *listener : listeners)
            listener->onAutoUpdateEvent(event);
    }

    void setFeedUrl(const QUrl &url) override
    {
        record(QStringLiteral("setFeedUrl"), url.toString());
    }
    void setScheduledCheckInterval(int seconds) override
    {
        record(QStringLiteral("setScheduledCheckInterval"), QString::number(seconds));
    }
    QCoro::Task<> checkForUpdates(bool inBackground) override
    {
        record(QStringLiteral("checkForUpdates"), inBackground ? QStringLiteral("background") : QStringLiteral("interactive"));
        if (m_hold)
            co_await qCoro(this, &RecordingAutoUpdatePlugin::released);
    }
    void addListener(AutoUpdateListener *listener) override
    {
        record(QStringLiteral("addListener"), {});
        if (!m_listeners.contains(listener))
            m_listeners.append(listener);
    }
    void removeListener(AutoUpdateListener *listener) override { m_listeners.removeAll(listener); }

signals:
    void released();

private:
    void record(const QString &operation, const QString &argument)
    {
        m_calls.append(argument.isEmpty() ? operation : operation + QLatin1Char(' ') + argument);
        if (m_refused.contains(operation))
            throw AppError(operation + QStringLiteral(" refused"));
    }

    QStringList m_calls;
    QStringList m_refused;
    QList<AutoUpdateListener *> m_listeners;
    bool m_hold = false;
};
