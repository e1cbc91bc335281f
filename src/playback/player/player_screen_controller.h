#pragma once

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
class WakeLock;
struct PlayerReady;

// The page-side driver of one player page. It owns the video controller, the seek chain and the
// saving and resume machinery, and reacts to each state of the player logic itself: a ready state
// opens the stream, an allowed seek runs on the chain, a refused one shows its notice, failures that
// need the account go to the authentication state. It feeds the controller's errors, playing changes
// and positions back as events, runs the watch-time timer, and keeps the page's own bits: the wake
// lock, the controls' visibility with their auto-hide, the watermark's wandering, the overlay click.
// Closing (close() or destruction) stops everything and disposes the controller after the last save,
// without holding up the page.
class PlayerScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerLogic *logic READ logic WRITE setLogic NOTIFY logicChanged)
    Q_PROPERTY(AdaptiveVideoController *controller READ controller CONSTANT)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    // The page title: the route's title until a ready state brings a non-empty one.
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY pageTitleChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(int autoHideMs READ autoHideMs WRITE setAutoHideMs NOTIFY timingChanged)
    Q_PROPERTY(int watermarkMs READ watermarkMs WRITE setWatermarkMs NOTIFY timingChanged)
    Q_PROPERTY(double watermarkX READ watermarkX NOTIFY watermarkMoved)
    Q_PROPERTY(double watermarkY READ watermarkY NOTIFY watermarkMoved)
    Q_PROPERTY(bool resumeAsking READ resumeAsking NOTIFY resumeAskingChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    using ms = std::chrono::milliseconds;

    static constexpr const char *kSeekFailed = "Không thể tua đến vị trí đã chọn. Vui lòng thử lại.";
    // How the platform backend's error descriptions are recognised.
    static constexpr char kPlatformPlayerErrorMarker[] = "platformvideoplayererror";
    // Playback has to move this far past where an open left it before the reload counter is
    // given back: an open that never really plays must not reset it.
    static constexpr ms kAdvanceBeforeReset{1000};

    // The opened-stream record.
    struct OpenedStream {
        QString url;
        std::optional<ProgressKey> key;
        bool opened = false;
        bool opening = false;
        QString tokenTwo;
        bool endReported = false;
    };

    // The controller of the build's video backend, the stores from the registry.
    explicit PlayerScreenController(QObject *parent = nullptr);
    // Drives `controller` and takes ownership of it; tests give the store and launcher.
    PlayerScreenController(AdaptiveVideoController *controller, std::shared_ptr<ProgressStore> store,
                 std::shared_ptr<UrlLauncher> launcher, QObject *parent = nullptr);
    ~PlayerScreenController() override;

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
    ProgressKeeper *keeper() const { return m_keeper; }
    SeekChain *seekChain() const { return m_chain; }

    // 10 s in the app; tests shorten it.
    void setWatchTimeInterval(ms interval) { m_watchTimer.setInterval(interval); }
    bool isWatchTimeRunning() const { return m_watchTimer.isActive(); }

    bool controlsVisible() const { return m_controlsVisible; }
    int autoHideMs() const { return m_hideTimer.interval(); }
    void setAutoHideMs(int ms);
    int watermarkMs() const { return m_watermarkTimer.interval(); }
    void setWatermarkMs(int ms);
    double watermarkX() const { return m_watermarkX; }
    double watermarkY() const { return m_watermarkY; }
    bool resumeAsking() const;
    bool isHideScheduled() const { return m_hideTimer.isActive(); }

    // A seek the student asked for (buttons, slider); nothing is sent while seeking is locked.
    Q_INVOKABLE void requestSeek(qint64 targetMs);
    // Performs a seek the policy allowed: on the chain, then a forced save; a failure shows its notice.
    void runSeek(qint64 targetMs);
    // A video picked in the table of contents. Only the video that is open and ready already is
    // left alone; any other choice loads, also the route's video after another one failed.
    Q_INVOKABLE void selectVideo(const QString &courseId, const QString &videoId, const QString &title);
    // The overlay click: pause, open an http(s) address in the browser, report the click.
    Q_INVOKABLE void overlayClicked(const QString &bannerId, const QString &url);
    Q_INVOKABLE void answerResume(bool accept);

    // Controls visibility.
    Q_INVOKABLE void scheduleAutoHide();
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void hideControls();
    Q_INVOKABLE void toggleControls();
    // The pointer left the player view.
    Q_INVOKABLE void pointerLeft();

    // The page is closing. Idempotent.
    Q_INVOKABLE void close();

    // The texts that make a controller error a playback failure (lower-cased).
    static bool isEscalatingError(const QString &text);

signals:
    void logicChanged();
    void userIdChanged();
    void openedChanged();
    void pageTitleChanged();
    void controlsVisibleChanged();
    void timingChanged();
    void watermarkMoved();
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
    void setControlsVisible(bool visible);
    void moveWatermark();
    void onApplicationStateChanged(Qt::ApplicationState state);
    bool isPlaying() const;

    QPointer<PlayerLogic> m_logic;
    QPointer<AdaptiveVideoController> m_controller;
    std::shared_ptr<ProgressStore> m_store;
    std::shared_ptr<UrlLauncher> m_launcher;
    QPointer<SeekChain> m_chain;
    QPointer<ProgressKeeper> m_keeper;
    WakeLock *m_wakeLock = nullptr;
    QString m_userId;
    QString m_pageTitle;
    OpenedStream m_record;
    // Where the last open left playback; the reload counter is reset once playback passes it.
    std::optional<ms> m_resetAfter;
    QTimer m_watchTimer;
    QString m_watchToken;
    QTimer m_hideTimer;
    QTimer m_watermarkTimer;
    bool m_controlsVisible = true;
    double m_watermarkX = -1.0;
    double m_watermarkY = -1.0;
    bool m_closed = false;
};
