#pragma once

#include "progress_key.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AdaptiveVideoController;
class PlayerLogic;
struct PlayerReady;

// The screen-side driver of one player page: turns ready states of the player logic into an
// opened stream on the video controller, feeds the controller's errors, playing changes and
// positions back as events, and runs the watch-time timer. Owns the controller; closing the page
// (close() or destruction) stops everything and disposes the controller after the last save.
class PlayerSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerLogic *logic READ logic WRITE setLogic NOTIFY logicChanged)
    Q_PROPERTY(AdaptiveVideoController *controller READ controller CONSTANT)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    // The page title: the route's title until a ready state brings a non-empty one.
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY pageTitleChanged)

public:
    using ms = std::chrono::milliseconds;

    // Where the saving and resume machinery of the page plugs in. Every hook is optional.
    struct ProgressHooks {
        // Forced save of the position of the stream opened so far.
        std::function<QCoro::Task<>()> saveForced;
        // The new stream's key is now current: its saved position, if any.
        std::function<std::optional<ms>(const ProgressKey &)> beginStream;
        // Resume after an open: the saved position, and whether the same video was reopened.
        std::function<QCoro::Task<>(std::optional<ms>, bool)> resume;
        // Every position report of the opened stream (periodic save).
        std::function<void(ms)> positionReported;
        // Last forced save and the emptied write queue, before the controller is disposed.
        std::function<QCoro::Task<>()> saveOnClose;
    };

    // The opened-stream record.
    struct OpenedStream {
        QString url;
        std::optional<ProgressKey> key;
        bool opened = false;
        bool opening = false;
        QString tokenTwo;
        bool endReported = false;
    };

    // Builds the controller of the build's video backend.
    explicit PlayerSession(QObject *parent = nullptr);
    // Drives `controller` and takes ownership of it.
    explicit PlayerSession(AdaptiveVideoController *controller, QObject *parent = nullptr);
    ~PlayerSession() override;

    PlayerLogic *logic() const { return m_logic; }
    void setLogic(PlayerLogic *logic);
    AdaptiveVideoController *controller() const { return m_controller; }
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);
    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &title);
    bool isOpened() const { return m_record.opened; }
    const OpenedStream &record() const { return m_record; }
    bool isClosed() const { return m_closed; }

    void setProgressHooks(ProgressHooks hooks) { m_hooks = std::move(hooks); }
    // 10 s in the app; tests shorten it.
    void setWatchTimeInterval(ms interval) { m_watchTimer.setInterval(interval); }
    bool isWatchTimeRunning() const { return m_watchTimer.isActive(); }

    // The page is closing. Idempotent.
    Q_INVOKABLE void close();

    // The texts that make a controller error a playback failure (lower-cased).
    static bool isEscalatingError(const QString &text);
    // How the platform backend's error descriptions are recognised.
    static constexpr char kPlatformPlayerErrorMarker[] = "platformvideoplayererror";

signals:
    void logicChanged();
    void userIdChanged();
    void openedChanged();
    void pageTitleChanged();
    void playingChanged(bool playing);
    // The authentication state must sign out / learn that the session was taken over.
    void signOutRequested();
    void kickDetected(const QString &message);
    // A seek that passed the policy, or its refusal: performed or shown by the page.
    void seekApproved(qint64 targetMs);
    void seekRefused(const QString &message);

private:
    void attachController();
    void onStateChanged();
    QCoro::Task<> openStream(PlayerReady ready);
    QCoro::Task<> stopAfterKick();
    void onControllerError(const QString &text);
    void onPlayingChanged(bool playing);
    void onPositionChanged(qint64 positionMs);
    void startWatchTime();
    void stopWatchTime();
    void onWatchTick();
    void setOpened(bool opened);

    QPointer<PlayerLogic> m_logic;
    QPointer<AdaptiveVideoController> m_controller;
    QString m_userId;
    QString m_pageTitle;
    OpenedStream m_record;
    ProgressHooks m_hooks;
    QTimer m_watchTimer;
    QString m_watchToken;
    bool m_closed = false;
};
