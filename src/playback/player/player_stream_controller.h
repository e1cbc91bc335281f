#pragma once

#include "playback/player/opened_stream.h"
#include "playback/player/player_logic.h"
#include "playback/player/progress_keeper.h"
#include "playback/player/progress_key.h"
#include "playback/player/seek_chain.h"
#include "playback/video/adaptive_video_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class ProgressStore;
class UrlLauncher;
struct PlayerReady;

// The stream side of one player page. It owns the video controller, the seek chain and the
// saving and resume machinery, and reacts to each state of the player logic itself: a ready state
// opens the stream, an allowed seek runs on the chain, a refused one shows its notice, failures that
// need the account go to the authentication state. It feeds the controller's errors, playing changes
// and positions back as events, runs the watch-time timer, saves when the app leaves the foreground
// and handles the overlay click. Play, pause and seeks from anywhere (the controls, the keyboard,
// the desktop's media keys) come through its slots, so every seek meets the seek policy.
// Closing (close() or destruction) stops everything and disposes the controller after the last save,
// without holding up the page.
class PlayerStreamController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerLogic *logic READ logic WRITE setLogic NOTIFY logicChanged)
    Q_PROPERTY(AdaptiveVideoController *controller READ controller CONSTANT)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    // The page title: the route's title until a ready state brings a non-empty one.
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY pageTitleChanged)
    Q_PROPERTY(bool resumeAsking READ resumeAsking NOTIFY resumeAskingChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    using ms = std::chrono::milliseconds;

    static constexpr const char *kSeekFailed = "Không thể tua đến vị trí đã chọn. Vui lòng thử lại.";
    // Playback has to move this far past where an open left it before the reload counter is
    // given back: an open that never really plays must not reset it.
    static constexpr ms kAdvanceBeforeReset{1000};

    // The controller of the build's video backend, the stores from the registry.
    explicit PlayerStreamController(QObject *parent = nullptr);
    // Drives `controller` and takes ownership of it; tests give the store and launcher.
    PlayerStreamController(AdaptiveVideoController *controller, std::shared_ptr<ProgressStore> store,
                           std::shared_ptr<UrlLauncher> launcher, QObject *parent = nullptr);
    ~PlayerStreamController() override;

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
    bool resumeAsking() const;
    ProgressKeeper *keeper() const { return m_keeper; }
    SeekChain *seekChain() const { return m_chain; }

    // 10 s in the app; tests shorten it.
    void setWatchTimeInterval(ms interval) { m_watchTimer.setInterval(interval); }
    bool isWatchTimeRunning() const { return m_watchTimer.isActive(); }

    // Performs a seek the policy allowed: on the chain, then a forced save; a failure shows its notice.
    void runSeek(qint64 targetMs);
    // A video picked in the table of contents. Only the video that is open and ready already is
    // left alone; any other choice loads, also the route's video after another one failed.
    Q_INVOKABLE void selectVideo(const QString &courseId, const QString &videoId, const QString &title);
    // The overlay click: pause, open an http(s) address in the browser, report the click.
    Q_INVOKABLE void overlayClicked(const QString &bannerId, const QString &url);
    Q_INVOKABLE void answerResume(bool accept);

public slots:
    // Playback requests from the page and from outside it; they do nothing once closed, and a
    // controller that refuses one only logs it.
    void play();
    void pause();
    void togglePause();
    void stop();
    // A seek the student asked for (buttons, slider, keys, media keys), in milliseconds from the
    // start: it goes to the seek policy, and nothing is sent while seeking is locked.
    void seekTo(qint64 targetMs);
    // The page is closing. Idempotent.
    void close();

signals:
    void logicChanged();
    void userIdChanged();
    void openedChanged();
    void pageTitleChanged();
    void resumeAskingChanged();
    void closedChanged();
    // Shows the resume prompt with the saved position as a time text.
    void resumeQuestion(const QString &positionText);
    // The authentication state must sign out / learn that the session was taken over.
    void signOutRequested();
    void kickDetected(const QString &message);

private:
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
    void onApplicationStateChanged(Qt::ApplicationState state);
    bool isPlaying() const;

    QPointer<PlayerLogic> m_logic;
    QPointer<AdaptiveVideoController> m_controller;
    std::shared_ptr<ProgressStore> m_store;
    std::shared_ptr<UrlLauncher> m_launcher;
    QPointer<SeekChain> m_chain;
    QPointer<ProgressKeeper> m_keeper;
    QString m_userId;
    QString m_pageTitle;
    OpenedStream m_record;
    // Where the last open left playback; the reload counter is reset once playback passes it.
    std::optional<ms> m_resetAfter;
    QTimer m_watchTimer;
    QString m_watchToken;
    bool m_closed = false;
};
