#pragma once

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QVariantMap>

// One running copy per data folder: two copies would share the preference files and fight over
// the same account's session. The first copy holds a lock file in the data folder and answers on
// the session bus under the application id (org.freedesktop.Application); a later start asks it
// to come forward and then exits. Without a session bus the lock alone still keeps the second out.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Claim { First, AlreadyRunning };

    SingleInstance(QString dataFolder, QString applicationId,
                   QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // First: this copy owns the data folder (and, when the bus allows, the name on it).
    // AlreadyRunning: another live copy owns it and was asked to raise its window.
    Claim claim();
    // Whether the running copy answered the request to come forward (after AlreadyRunning).
    bool runningCopyAnswered() const { return m_answered; }

    static QString objectPath(const QString &applicationId);

public Q_SLOTS:
    // org.freedesktop.Application, called by a later start (or the desktop's launcher).
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);

Q_SIGNALS:
    void activationRequested();

private:
    bool askRunningCopy();

    QString m_applicationId;
    QDBusConnection m_bus;
    QLockFile m_lock;
    bool m_registered = false;
    bool m_answered = false;
};
