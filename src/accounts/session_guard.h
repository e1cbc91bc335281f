#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AuthRepository;

// Watches, while the student is signed in, whether the account's web session is still the one
// the service holds: at once, on every tick, and whenever the app comes back to the foreground.
// A check that finds the session taken over stops the guard and calls the kicked callback.
class SessionGuard : public QObject
{
    Q_OBJECT

public:
    using KickedCallback = std::function<void(const QString &message)>;
    static constexpr std::chrono::milliseconds kDefaultInterval{12000};

    explicit SessionGuard(std::shared_ptr<AuthRepository> repository,
                          std::chrono::milliseconds interval = kDefaultInterval, QObject *parent = nullptr);
    ~SessionGuard() override;

    void start(QString idUser, KickedCallback onKicked);
    void stop();
    // One check at a time: a call while a check runs does nothing.
    QCoro::Task<> check();

    bool isActive() const { return m_active; }
    bool isChecking() const { return m_checking; }

    // Application lifecycle: a return to the foreground checks at once.
    void handleApplicationStateChanged(Qt::ApplicationState state);

private:
    void startObserving();
    void stopObserving();
    void launchCheck();

    std::shared_ptr<AuthRepository> m_repository;
    std::chrono::milliseconds m_interval;
    std::optional<QString> m_idUser;
    KickedCallback m_onKicked;
    bool m_active = false;
    bool m_checking = false;
    // Counts starts and stops, so that a check that outlives its run cannot kick the next one.
    quint64 m_run = 0;
    std::unique_ptr<QTimer> m_timer;
    QMetaObject::Connection m_lifecycle;
    bool m_observing = false;
};
