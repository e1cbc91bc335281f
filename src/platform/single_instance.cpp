#include "single_instance.h"

#include "private_file.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSingleInstance, "zxr.platform.instance")

namespace {

// How long a second start waits for the running copy to answer before giving up on raising it.
constexpr int kAnswerWaitMs = 3000;

} // namespace

SingleInstance::SingleInstance(QString dataFolder, QString applicationId, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_applicationId(std::move(applicationId))
    , m_bus(std::move(bus))
    , m_lock(dataFolder + QStringLiteral("/instance.lock"))
{
    PrivateFile::ensureFolder(dataFolder);
    // Never stale by age: only a lock whose process is gone may be taken over.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_registered) {
        m_bus.unregisterObject(objectPath(m_applicationId));
        m_bus.unregisterService(m_applicationId);
    }
}

QString SingleInstance::objectPath(const QString &applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError) {
            m_answered = askRunningCopy();
            return Claim::AlreadyRunning;
        }
        // An unwritable data folder: the start goes on and reports it where the files are used.
        qCWarning(lcSingleInstance) << "SingleInstance: cannot take the instance lock";
        return Claim::First;
    }
    if (m_bus.isConnected()) {
        m_registered = m_bus.registerObject(objectPath(m_applicationId), this, QDBusConnection::ExportScriptableSlots)
                       && m_bus.registerService(m_applicationId);
        if (!m_registered) {
            m_bus.unregisterObject(objectPath(m_applicationId));
            qCInfo(lcSingleInstance) << "SingleInstance: the bus name is taken by a copy with other data";
        }
    }
    return Claim::First;
}

void SingleInstance::Activate(const QVariantMap &)
{
    emit activationRequested();
}

bool SingleInstance::askRunningCopy()
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_applicationId, objectPath(m_applicationId),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("Activate"));
    call << QVariantMap{};
    call.setAutoStartService(false);
    // Waited for in an event loop, so a copy answering from this same process is served too.
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call, kAnswerWaitMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kAnswerWaitMs + 500, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    return watcher.isFinished() && !watcher.isError();
}
