#pragma once

#include "playback/player/playback_policy.h"
#include "playback/player/player_state.h"
#include "playback/stream/video_location.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class PlayerRepository;

// The state holder of one open player screen: runs the load pipeline (pre-play checks, stream,
// video name), keeps the retry and seek counters, sends the reports and publishes one state at a
// time. Event handlers start at once, are not queued, and interleave at their waits.
class PlayerLogic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the /player route")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    // Loading, SeekDenied, Failed and Blocked carry a message; "" otherwise.
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY stateChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY stateChanged)
    Q_PROPERTY(bool kicked READ kicked NOTIFY stateChanged)
    Q_PROPERTY(bool accountLocked READ accountLocked NOTIFY stateChanged)
    // Fields of the ready state the current state carries (Ready and the two seek states).
    Q_PROPERTY(bool hasReady READ hasReady NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString courseId READ courseId NOTIFY stateChanged)
    Q_PROPERTY(QString videoId READ videoId NOTIFY stateChanged)
    Q_PROPERTY(QString streamUrl READ streamUrl NOTIFY stateChanged)
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY stateChanged)
    Q_PROPERTY(QVariantList overlays READ overlays NOTIFY stateChanged)
    Q_PROPERTY(qint64 seekTargetMs READ seekTargetMs NOTIFY stateChanged)

public:
    enum Kind { Idle, Loading, Ready, SeekAllowed, SeekDenied, Failed, Blocked };
    Q_ENUM(Kind)

    using Clock = PlaybackPolicy::Clock;

    explicit PlayerLogic(std::shared_ptr<PlayerRepository> repository, QObject *parent = nullptr);
    ~PlayerLogic() override;

    const PlayerState &state() const { return m_state; }

    // Events.
    Q_INVOKABLE void loadVideo(const QString &userId, const QString &courseId, const QString &videoId,
                               const QString &title);
    Q_INVOKABLE void retryLoad();
    Q_INVOKABLE void resetRetries() { m_retryCount = 0; }
    Q_INVOKABLE void playbackFailed(const QString &errorText);
    Q_INVOKABLE void reportWatchTime(const QString &tokenTwo);
    Q_INVOKABLE void videoEnded();
    // A seek the student asked for, stamped with the current time.
    Q_INVOKABLE void requestSeek(qint64 targetMs);
    void seekRequested(std::chrono::milliseconds target, Clock::time_point requestedAt);
    Q_INVOKABLE void overlayClicked(const QString &videoId, const QString &overlayId);

    int retryCount() const { return m_retryCount; }
    int seekCount() const { return m_seekCount; }
    const std::optional<VideoLocation> &location() const { return m_location; }

    Kind kind() const;
    QString message() const;
    bool needsSignIn() const;
    bool canRetry() const;
    bool kicked() const;
    bool accountLocked() const;
    bool hasReady() const { return carriedReady(m_state) != nullptr; }
    QString title() const;
    QString courseId() const;
    QString videoId() const;
    QString streamUrl() const;
    bool canSeek() const;
    QVariantList overlays() const;
    qint64 seekTargetMs() const;

signals:
    void stateChanged();

private:
    QCoro::Task<> runLoad(QString userId, QString courseId, QString videoId, quint64 generation);
    QCoro::Task<> runReportWatchTime(QString tokenTwo);
    QCoro::Task<> runVideoEnded(QString courseId, QString videoId);
    QCoro::Task<> runOverlayClicked(QString videoId, QString overlayId);
    void publish(PlayerState state);
    void publishLoadFailure(std::exception_ptr failure);

    std::shared_ptr<PlayerRepository> m_repository;
    PlaybackPolicy m_policy;
    PlayerState m_state = PlayerIdle{};

    std::optional<QString> m_userId;
    std::optional<QString> m_courseId;
    std::optional<QString> m_videoId;
    QString m_title;
    int m_seekCount = 0;
    std::optional<Clock::time_point> m_lastSeekAt;
    int m_retryCount = 0;
    std::optional<VideoLocation> m_location;
    // Bumped by every load; a load that a later one has replaced publishes nothing more.
    quint64 m_loadGeneration = 0;
};
