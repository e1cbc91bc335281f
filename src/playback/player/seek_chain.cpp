/*
 * Puts seeks in order with two counters: a call draws its ticket from m_issued and waits until
 * m_finished reaches the number just before it.
 */
#include "playback/player/seek_chain.h"

#include "playback/video/adaptive_video_controller.h"
#include "playback/video/video_controller_error.h"

#include <QCoroSignal>

QCoro::Task<std::chrono::milliseconds> SeekChain::seek(QPointer<AdaptiveVideoController> controller,
                                                       std::chrono::milliseconds target)
{
    QPointer<SeekChain> self(this);
    const quint64 ticket = ++m_issued;
    // Ticket 3 waits until m_finished is 2. The signal wakes every waiter, so the condition is
    // tested again each time.
    while (self && m_finished + 1 < ticket)
        co_await qCoro(this, &SeekChain::advanced);
    if (!self)
        throw VideoStateError(QStringLiteral("The player closed before the seek could start."));

    // The turn passes on however this seek ends.
    struct Advance {
        QPointer<SeekChain> chain;
        quint64 ticket;
        ~Advance()
        {
            if (!chain)
                return;
            chain->m_finished = ticket;
            // Queued, so the next waiter resumes from the event loop and not inside this
            // destructor.
            QMetaObject::invokeMethod(chain.data(), &SeekChain::advanced, Qt::QueuedConnection);
        }
    } advance{self, ticket};

    if (!controller)
        throw VideoStateError(QStringLiteral("The video controller is gone."));
    co_return co_await controller->seekTo(target);
}

QCoro::Task<> SeekChain::idle()
{
    QPointer<SeekChain> self(this);
    // The snapshot keeps seeks issued later from prolonging this wait.
    const quint64 until = m_issued;
    while (self && m_finished < until)
        co_await qCoro(this, &SeekChain::advanced);
}
