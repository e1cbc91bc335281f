/*
 * Keeps the display on by tracking the wanted state apart from what the system has granted. On
 * Windows the request takes effect at once; elsewhere Inhibit is answered later with a cookie,
 * which release needs to end the inhibition. The reply handler therefore checks what is wanted by
 * then.
 */
#include "wake_lock.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcWakeLock, "zxr.platform.wakelock")

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

WakeLock::WakeLock(QObject *parent) : QObject(parent) {}

WakeLock::~WakeLock()
{
    setHeld(false);
}

void WakeLock::setHeld(bool held)
{
    // Holds do not nest: one setHeld(false) ends the hold however often setHeld(true) was called.
    if (held == m_wanted)
        return;
    m_wanted = held;
    if (held)
        acquire();
    else
        release();
}

void WakeLock::acquire()
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS makes the state last until it is changed; it belongs to the calling thread, so
    // release has to run on the same one.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
#else
    // One request at a time: after hold, let go and hold again before the answer, the first answer
    // serves the last hold.
    if (m_pending || m_cookie)
        return;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcWakeLock).noquote() << "WakeLock: no session bus:" << bus.lastError().message();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    // The application id names us in the desktop's list of inhibitors, as in its app menu.
    const QString appId = QGuiApplication::desktopFileName();
    call << (appId.isEmpty() ? QGuiApplication::applicationName() : appId) << QStringLiteral("Playing a lesson video");
    m_pending = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_pending = false;
        QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCWarning(lcWakeLock).noquote() << "WakeLock: inhibit failed:" << reply.error().message();
            return;
        }
        m_cookie = reply.value();
        emit cookieChanged();
        if (!m_wanted)
            release(); // let go while the answer was on its way
    });
#endif
}

void WakeLock::release()
{
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS);
#else
    if (!m_cookie)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    // Cleared before the signal, so a listener sees no cookie.
    m_cookie.reset();
    emit cookieChanged();
    QDBusConnection::sessionBus().asyncCall(call);
#endif
}
