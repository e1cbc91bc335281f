/*
 * Drives one player page as a state machine: loading, ready, seek allowed or denied, failed,
 * blocked. loadVideo() starts a coroutine that resolves the stream and then the video's name, and
 * its outcome goes through publish(), where m_state is replaced and stateChanged sent. The getters
 * read their values from that state. Failures during loading and playback share one retry counter
 * per video, and a generation number keeps an overtaken load from publishing. Reports of watch
 * time, video end and banner clicks run beside this; of these, only a watch-time report that finds
 * the session kicked changes the state.
 */
#include "playback/player/player_logic.h"

#include "backend/error_addresses.h"
#include "backend/session_kicked_error.h"
#include "backend/user_messages.h"
#include "core/app_error.h"
#include "playback/stream/play_blocked_error.h"
#include "playback/player/player_repository.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcPlayerLogic, "zxr.playback.logic")

const QString kCheckingMessage = QStringLiteral("Đang kiểm tra quyền xem...");
const QString kOpeningMessage = QStringLiteral("Đang mở stream video...");
const QString kMissingContextMessage = QStringLiteral("Thiếu ngữ cảnh phát video");

QString afterRetriesMessage()
{
    return QStringLiteral("Không phát được video sau %1 lần thử. Kiểm tra mạng hoặc thử lại sau.")
        .arg(PlaybackPolicy::maxLoadRetries);
}

QString failureText(std::exception_ptr failure)
{
    return currentExceptionText(failure);
}

} // namespace

// The policy is read through m_repository because the parameter has been moved from by then;
// m_repository must therefore stay declared before m_policy. The repository must not be null.
PlayerLogic::PlayerLogic(std::shared_ptr<PlayerRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_policy(m_repository->policy())
{
}

PlayerLogic::~PlayerLogic() = default;

void PlayerLogic::publish(PlayerState state)
{
    // Failure texts come from the video backends and the network, which name the address they
    // failed on (stream token, relay secret): the page shows them without it.
    if (auto *failed = std::get_if<PlayerFailed>(&state))
        failed->message = withoutAddresses(failed->message);
    // The comparison comes after the address is removed, so two failures that differ only in that
    // address count as the same state and signal once.
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

void PlayerLogic::loadVideo(const QString &userId, const QString &courseId, const QString &videoId,
                            const QString &title)
{
    m_userId = userId;
    m_courseId = courseId;
    // Only a different video clears the retry count. Loading the same one again, as retryLoad()
    // does, keeps it, which is what makes the retries end.
    if (videoId != m_videoId)
        m_retryCount = 0;
    m_videoId = videoId;
    if (!title.isEmpty())
        m_title = title;
    // Every load, a retry included, starts with a full seek allowance and no waiting time.
    m_seekCount = 0;
    m_lastSeekAt.reset();
    // Raising the generation makes a load still in progress stale: it stops at its next check.
    runLoad(userId, courseId, videoId, ++m_loadGeneration);
}

// The arguments are taken by value because the coroutine goes on after its caller has returned,
// when references could dangle.
QCoro::Task<> PlayerLogic::runLoad(QString userId, QString courseId, QString videoId, quint64 generation)
{
    QPointer<PlayerLogic> self(this);
    // The pointer is tested first, so the generation isn't read from a destroyed object. This
    // check has to follow each co_await before members are used, since the page may have closed or
    // another load may have begun in the meantime.
    auto current = [&] { return self && m_loadGeneration == generation; };

    publish(PlayerLoading{kCheckingMessage});
    try {
        ResolvedStream stream = co_await m_repository->load(userId, courseId, videoId);
        if (!current())
            co_return;
        publish(PlayerLoading{kOpeningMessage});

        std::optional<VideoLocation> location;
        try {
            location = co_await m_repository->fetchLocation(videoId);
        } catch (...) {
            // The name is a nicety: the video plays without it.
        }
        if (!current())
            co_return;
        m_location = location;
        if (location && !location->name.isEmpty())
            m_title = location->name;

        PlayerReady ready;
        // The ids of the request win over those in the stream, which serve only as a fallback.
        ready.courseId = m_courseId.value_or(stream.courseId);
        ready.videoId = m_videoId.value_or(stream.videoId);
        ready.stream = std::move(stream);
        ready.title = m_title;
        // The count was reset by loadVideo(), so this is true unless the policy allows no seeks at
        // all.
        ready.canSeek = m_seekCount < m_policy.maxSeekCount;
        publish(std::move(ready));
    } catch (...) {
        // A failure of an overtaken load is dropped, so it can't replace the state of the newer
        // one.
        if (current())
            publishLoadFailure(std::current_exception());
    }
}

void PlayerLogic::publishLoadFailure(std::exception_ptr failure)
{
    // Rethrowing lets the catch clauses sort the failure by type. The typed errors carry their own
    // message; the rest is judged by its text.
    try {
        std::rethrow_exception(failure);
    } catch (const SessionKickedError &kickedError) {
        publish(PlayerFailed{kickedError.message(), true, false, true});
    } catch (const PlayBlockedError &blocked) {
        publish(PlayerBlocked{blocked.message(), blocked.reason() == PrePlayBlockReason::accountLocked});
    } catch (...) {
        const QString text = failureText(std::current_exception());
        qCWarning(lcPlayerLogic).noquote() << "PlayerLogic: load failed:" << withMaskedAddresses(text);
        const QString message = userMessageForText(text);
        const bool isKicked = isKickedText(message);
        // A kicked session implies signing in again, so neither case offers a retry.
        const bool signIn = isKicked || needsSignInAgainText(message);
        // With three retries, the button is offered at counts 0, 1 and 2 and withheld at 3,
        // matching the limit in retryLoad().
        const bool retry = !isKicked && !signIn && m_retryCount <= PlaybackPolicy::maxLoadRetries - 1;
        publish(PlayerFailed{message, signIn, retry, isKicked});
    }
}

void PlayerLogic::retryLoad()
{
    // These are unset until loadVideo() has run once.
    if (!m_userId || !m_courseId || !m_videoId) {
        publish(PlayerFailed{kMissingContextMessage, false, false, false});
        return;
    }
    if (m_retryCount > PlaybackPolicy::maxLoadRetries - 1) {
        publish(PlayerFailed{afterRetriesMessage(), false, false, false});
        return;
    }
    ++m_retryCount;
    // Same video, so the counter survives; the whole pipeline runs again with fresh tokens.
    loadVideo(*m_userId, *m_courseId, *m_videoId, m_title);
}

// Errors from a running player reload the video without asking. If each reload fails in playback
// too, the first three failures raise the count to 1, 2 and 3, and the fourth is shown without a
// retry. Retries the student asked for use up the same count.
void PlayerLogic::playbackFailed(const QString &errorText)
{
    qCWarning(lcPlayerLogic).noquote() << "PlayerLogic: playback failed:" << withMaskedAddresses(errorText);
    const QString message = userMessageForText(errorText);
    const bool signIn = needsSignInAgainText(message);
    // The raw text is tested too: the mapped message of a missing plug-in is Vietnamese prose.
    const bool unsupported = isUnsupportedPlayerText(message) || isUnsupportedPlayerText(errorText);
    // Reloading can't cure a missing sign-in or an unsupported player, so these are shown at once
    // and spend no retry.
    if (unsupported || signIn) {
        publish(PlayerFailed{message, signIn, false, false});
        return;
    }
    if (m_retryCount < PlaybackPolicy::maxLoadRetries) {
        retryLoad();
        return;
    }
    publish(PlayerFailed{message, false, false, false});
}

void PlayerLogic::reportWatchTime(const QString &tokenTwo)
{
    runReportWatchTime(tokenTwo);
}

QCoro::Task<> PlayerLogic::runReportWatchTime(QString tokenTwo)
{
    QPointer<PlayerLogic> self(this);
    // Stays empty unless the session was kicked, so an ordinary failed report leaves the picture
    // playing.
    std::optional<PlayerFailed> kickedState;
    try {
        co_await m_repository->reportWatchTime(tokenTwo);
    } catch (const SessionKickedError &kickedError) {
        kickedState = PlayerFailed{kickedError.message(), true, false, true};
    } catch (...) {
        const QString message = userMessageForText(failureText(std::current_exception()));
        if (isKickedText(message))
            kickedState = PlayerFailed{message, true, false, true};
        // Any other failed report is forgotten: the next tick reports again.
    }
    // The object may have been destroyed while the report was under way.
    if (self && kickedState)
        publish(*kickedState);
}

void PlayerLogic::videoEnded()
{
    if (m_courseId && m_videoId && !m_videoId->isEmpty())
        runVideoEnded(*m_courseId, *m_videoId);
}

QCoro::Task<> PlayerLogic::runVideoEnded(QString courseId, QString videoId)
{
    // A failed report is ignored. No member is used after the await, so this needs no check that
    // the object still exists.
    try {
        co_await m_repository->reportVideoEnded(courseId, videoId);
    } catch (...) {
    }
}

void PlayerLogic::requestSeek(qint64 targetMs)
{
    seekRequested(std::chrono::milliseconds(targetMs), Clock::now());
}

void PlayerLogic::seekRequested(std::chrono::milliseconds target, Clock::time_point requestedAt)
{
    // Seeks count only in the ready state; while loading, failed or blocked they are ignored
    // without a message.
    const auto *current = std::get_if<PlayerReady>(&m_state);
    if (!current)
        return;
    // A copy is needed: publish() replaces m_state, and the pointer refers into it.
    PlayerReady ready = *current;
    const SeekDenyReason reason = m_policy.decideSeek(m_lastSeekAt, requestedAt, m_seekCount);
    // A refused request changes neither the count nor the time, so repeated quick attempts don't
    // prolong the wait.
    if (reason == SeekDenyReason::none) {
        ++m_seekCount;
        m_lastSeekAt = requestedAt;
        ready.canSeek = m_seekCount < m_policy.maxSeekCount;
        // The allowed state is momentary: listeners must take seekTargetMs() during this signal,
        // because the next line returns to ready and the target then reads 0.
        publish(PlayerSeekAllowed{ready, target});
        publish(ready);
        return;
    }
    const QString message = reason == SeekDenyReason::atCap
        ? QStringLiteral("Đã đạt giới hạn tua video (%1). Xem tuần tự hoặc mở lại bài.").arg(m_policy.maxSeekCount)
        : QStringLiteral("Tua quá nhanh. Chờ một chút rồi thử lại.");
    // As with an allowed seek, the denial lasts for one signal, and message() is empty again once
    // the ready state returns.
    publish(PlayerSeekDenied{ready, message});
    // Seeking too fast leaves it enabled; reaching the cap disables it until the next load.
    ready.canSeek = reason != SeekDenyReason::atCap;
    publish(ready);
}

void PlayerLogic::overlayClicked(const QString &videoId, const QString &overlayId)
{
    if (!videoId.isEmpty() && !overlayId.isEmpty())
        runOverlayClicked(videoId, overlayId);
}

QCoro::Task<> PlayerLogic::runOverlayClicked(QString videoId, QString overlayId)
{
    try {
        co_await m_repository->reportOverlayClick(overlayId, videoId);
    } catch (...) {
    }
}

PlayerLogic::Kind PlayerLogic::kind() const
{
    // The cast relies on Kind listing its values in the same order as the alternatives of the
    // state variant; reordering one without the other reports wrong states.
    return static_cast<Kind>(m_state.index());
}

QString PlayerLogic::message() const
{
    if (const auto *s = std::get_if<PlayerLoading>(&m_state))
        return s->message;
    if (const auto *s = std::get_if<PlayerSeekDenied>(&m_state))
        return s->message;
    if (const auto *s = std::get_if<PlayerFailed>(&m_state))
        return s->message;
    if (const auto *s = std::get_if<PlayerBlocked>(&m_state))
        return s->message;
    return {};
}

bool PlayerLogic::needsSignIn() const
{
    const auto *s = std::get_if<PlayerFailed>(&m_state);
    return s && s->needsSignIn;
}

bool PlayerLogic::canRetry() const
{
    const auto *s = std::get_if<PlayerFailed>(&m_state);
    return s && s->canRetry;
}

bool PlayerLogic::kicked() const
{
    const auto *s = std::get_if<PlayerFailed>(&m_state);
    return s && s->kicked;
}

bool PlayerLogic::accountLocked() const
{
    const auto *s = std::get_if<PlayerBlocked>(&m_state);
    return s && s->accountLocked;
}

QString PlayerLogic::title() const
{
    const auto *ready = carriedReady(m_state);
    return ready ? ready->title : QString();
}

QString PlayerLogic::courseId() const
{
    const auto *ready = carriedReady(m_state);
    return ready ? ready->courseId : QString();
}

QString PlayerLogic::videoId() const
{
    const auto *ready = carriedReady(m_state);
    return ready ? ready->videoId : QString();
}

QString PlayerLogic::streamUrl() const
{
    const auto *ready = carriedReady(m_state);
    return ready ? ready->stream.streamUrl : QString();
}

bool PlayerLogic::canSeek() const
{
    const auto *ready = carriedReady(m_state);
    return ready && ready->canSeek;
}

QVariantList PlayerLogic::overlays() const
{
    QVariantList list;
    if (const auto *ready = carriedReady(m_state)) {
        for (const OverlayBanner &banner : ready->stream.overlays)
            list.append(banner.toVariantMap());
    }
    return list;
}

qint64 PlayerLogic::seekTargetMs() const
{
    const auto *s = std::get_if<PlayerSeekAllowed>(&m_state);
    // Zero is also a valid target, so kind() has to tell a seek to the start from no seek.
    return s ? s->target.count() : 0;
}
