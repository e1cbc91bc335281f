/*
 * Stores the playback position per video and brings playback back to it on the next open.
 * beginStream() selects the key and loads its position, resume() asks the question if needed and
 * starts playback, and save() writes as playback goes on. The three share m_key, m_lastSaved and
 * m_hasSaved, so beginStream() has to come before the other two. While m_resuming is set, saves
 * are skipped.
 */
#include "playback/player/progress_keeper.h"

#include "playback/video/adaptive_video_controller.h"
#include "playback/video/condition_wait.h"
#include "playback/video/pause_quietly.h"
#include "player_texts.h"
#include "playback/player/progress_rules.h"
#include "playback/player/progress_store.h"
#include "playback/player/seek_chain.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"

#include <QCoroSignal>

using namespace std::chrono;

ProgressKeeper::ProgressKeeper(std::shared_ptr<ProgressStore> store, SeekChain *chain, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_chain(chain)
{
}

// m_closed is set before answered is emitted, so ask() can tell closing from a refusal.
void ProgressKeeper::close()
{
    m_closed = true;
    if (m_asking) {
        m_asking = false;
        emit askingChanged();
        emit answered(false);
    }
}

std::optional<ProgressKeeper::ms> ProgressKeeper::beginStream(const ProgressKey &key)
{
    const auto saved = m_store ? m_store->load(key) : std::nullopt;
    m_key = key;
    m_lastSaved = saved;
    m_hasSaved = saved.has_value();
    return saved;
}

QCoro::Task<> ProgressKeeper::save(std::optional<ms> position, bool forced)
{
    QPointer<ProgressKeeper> self(this);
    // Waits for running seeks, so that the position read below is the settled one.
    if (forced && m_chain)
        co_await m_chain->idle();
    // During a resume the position may still be near the start and would overwrite the saved one.
    if (!self || !m_key || !m_controller || m_controller->isDisposed() || !m_controller->isReady() || m_resuming)
        co_return;
    const ms p = position.value_or(m_controller->position());
    const ms d = m_controller->duration();
    if (progress_rules::isWorthKeeping(p, d)) {
        if (!forced && !progress_rules::isChangedEnough(p, d, m_lastSaved))
            co_return;
        m_lastSaved = p;
        m_hasSaved = true;
        queueWrite(*m_key, p);
    } else if (m_hasSaved) {
        // The position is no longer worth keeping, so the stored one goes. m_hasSaved limits this
        // to one removal.
        clear();
    }
}

void ProgressKeeper::clear()
{
    if (!m_key)
        return;
    m_hasSaved = false;
    m_lastSaved.reset();
    queueWrite(*m_key, std::nullopt);
}

void ProgressKeeper::queueWrite(const ProgressKey &key, std::optional<ms> position)
{
    // The preference store writes synchronously and atomically, so writes already run one at a
    // time and in order; failures are dropped (a position is only forgotten).
    if (!m_store)
        return;
    if (position)
        m_store->save(key, *position);
    else
        m_store->remove(key);
}

// Completes at once, because queueWrite() calls the store directly and leaves nothing pending.
QCoro::Task<> ProgressKeeper::flushed()
{
    co_return;
}

// Gives the answer, or nullopt when the keeper was closed or deleted while waiting.
QCoro::Task<std::optional<bool>> ProgressKeeper::ask(ms saved)
{
    QPointer<ProgressKeeper> self(this);
    m_asking = true;
    emit askingChanged();
    emit questionAsked(player_texts::timeText(saved));
    const bool accept = co_await qCoro(this, &ProgressKeeper::answered);
    if (!self || m_closed)
        co_return std::nullopt;
    co_return accept;
}

void ProgressKeeper::answer(bool accept)
{
    // Only the first answer to a question counts.
    if (!m_asking)
        return;
    m_asking = false;
    emit askingChanged();
    emit answered(accept);
}

QCoro::Task<> ProgressKeeper::resume(std::optional<ms> saved, bool same)
{
    QPointer<ProgressKeeper> self(this);
    if (!saved || !m_controller)
        co_return;
    // Compared after the question: if another stream has begun meanwhile, this resume must not
    // move it.
    const std::optional<ProgressKey> openedKey = m_key;
    // Resets m_resuming on every way out, including exceptions from startAt(); otherwise saving
    // would stay off.
    struct Resuming {
        QPointer<ProgressKeeper> keeper;
        ~Resuming()
        {
            if (keeper)
                keeper->m_resuming = false;
        }
    } resuming{self};

    if (progress_rules::isWorthKeeping(*saved, m_controller->duration())) {
        m_resuming = true;
        bool accept = true;
        if (!same) {
            const auto answer = co_await ask(*saved);
            if (!answer)
                co_return;
            accept = *answer;
        }
        if (!self || m_closed || m_key != openedKey)
            co_return;
        // A refusal removes the stored position before playback starts again from 0.
        if (!accept)
            clear();
        co_await startAt(accept ? *saved : ms(0));
        if (!self)
            co_return;
        if (accept)
            m_lastSaved = saved;
        else
            m_lastSaved.reset();
    } else {
        // Too short or too near the end to be worth resuming.
        clear();
        if (!m_closed && m_key == openedKey)
            co_await startAt(ms(0));
    }
}

// Seeks, plays until the position really advances, then seeks back to the exact target. Errors
// reach the stream controller's openStream(), which reports them as a playback failure.
QCoro::Task<> ProgressKeeper::startAt(ms target)
{
    QPointer<ProgressKeeper> self(this);
    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!m_chain || !controller)
        throw VideoStateError(QStringLiteral("The player closed before playback could start."));
    co_await m_chain->seek(controller, target);
    if (!controller)
        throw VideoStateError(QStringLiteral("The player closed before playback could start."));
    co_await controller->play();
    if (!controller || controller->isDisposed())
        throw VideoStateError(QStringLiteral("The player closed before playback could start."));

    std::exception_ptr failure;
    // For a target of 90000 ms, playback must reach 90050 ms within m_advanceLimit.
    const ms wanted = target + ms(50);
    ConditionWait wait([&] { return controller && controller->position() >= wanted; }, m_advanceLimit);
    wait.watch(controller.data(), &AdaptiveVideoController::positionChanged);
    wait.watch(controller.data(), &AdaptiveVideoController::disposedChanged);
    const auto outcome = co_await wait.wait();
    if (!controller || controller->isDisposed() || !self || !m_chain) {
        // Kept instead of thrown, so that all failures from here on pass the pause below before
        // they are rethrown.
        failure = std::make_exception_ptr(VideoStateError(QStringLiteral("The player closed before playback could start.")));
    } else if (outcome != ConditionWait::Outcome::satisfied) {
        failure = std::make_exception_ptr(VideoTimeoutError(
            QStringLiteral("Playback did not advance beyond %1 within %2.")
                .arg(formatVideoDuration(duration_cast<microseconds>(target)),
                     formatVideoDuration(duration_cast<microseconds>(m_advanceLimit)))));
    } else {
        try {
            co_await m_chain->seek(controller, target);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure)
        co_return;
    if (controller && !controller->isDisposed()) {
        // Best effort: a failing pause must not hide the failure that caused it.
        pauseQuietly(controller);
    }
    std::rethrow_exception(failure);
}
