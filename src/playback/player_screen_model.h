#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "player_session.h"
#include "progress_keeper.h"
class ProgressStore;
#include "seek_chain.h"
class UrlLauncher;
class WakeLock;

// The player page's own machinery around the screen-side driver (PlayerSession): saving and
// resuming positions, performing approved seeks one at a time, the overlay click, the wake lock,
// the controls' visibility with their auto-hide, and the watermark's wandering. Closing saves,
// then lets the driver dispose the controller without holding up the page.
class PlayerScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerSession *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(int autoHideMs READ autoHideMs WRITE setAutoHideMs NOTIFY timingChanged)
    Q_PROPERTY(int watermarkMs READ watermarkMs WRITE setWatermarkMs NOTIFY timingChanged)
    Q_PROPERTY(double watermarkX READ watermarkX NOTIFY watermarkMoved)
    Q_PROPERTY(double watermarkY READ watermarkY NOTIFY watermarkMoved)
    Q_PROPERTY(bool resumeAsking READ resumeAsking NOTIFY resumeAskingChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    static constexpr const char *kSeekFailed = "Không thể tua đến vị trí đã chọn. Vui lòng thử lại.";

    explicit PlayerScreenModel(QObject *parent = nullptr);
    // Tests give the store and launcher; the app takes both from the registry.
    PlayerScreenModel(std::shared_ptr<ProgressStore> store, std::shared_ptr<UrlLauncher> launcher,
                      QObject *parent = nullptr);
    ~PlayerScreenModel() override;

    PlayerSession *session() const { return m_session; }
    void setSession(PlayerSession *session);
    ProgressKeeper *keeper() const { return m_keeper; }
    SeekChain *seekChain() const { return m_chain; }
    bool isClosed() const { return m_closed; }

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

signals:
    void sessionChanged();
    void controlsVisibleChanged();
    void timingChanged();
    void watermarkMoved();
    void resumeAskingChanged();
    void closedChanged();
    // Shows the resume prompt with the saved position as a time text.
    void resumeQuestion(const QString &positionText);

private:
    void installHooks();
    void setControlsVisible(bool visible);
    void onPlayingChanged(bool playing);
    void moveWatermark();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void runSeek(qint64 targetMs);
    bool isPlaying() const;

    QPointer<PlayerSession> m_session;
    std::shared_ptr<ProgressStore> m_store;
    std::shared_ptr<UrlLauncher> m_launcher;
    QPointer<SeekChain> m_chain;
    QPointer<ProgressKeeper> m_keeper;
    WakeLock *m_wakeLock = nullptr;
    QTimer m_hideTimer;
    QTimer m_watermarkTimer;
    bool m_controlsVisible = true;
    double m_watermarkX = -1.0;
    double m_watermarkY = -1.0;
    bool m_closed = false;
};
