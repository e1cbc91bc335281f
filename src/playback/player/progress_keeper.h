#pragma once

#include "playback/player/progress_key.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

class AdaptiveVideoController;
class ProgressStore;
class SeekChain;

// The player screen's saving and resume machinery: decides when the position of the opened
// video is written, keeps the writes in order, and runs the resume sequence after an open (ask,
// then start at the saved spot or at 0). Saves are suppressed while resuming, so positions passed
// through by the resume seeks are never written.
class ProgressKeeper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    using ms = std::chrono::milliseconds;

    ProgressKeeper(std::shared_ptr<ProgressStore> store, SeekChain *chain, QObject *parent = nullptr);

    void setController(AdaptiveVideoController *controller) { m_controller = controller; }
    // The page has closed: pending questions end unanswered, waits stop touching the page.
    void close();
    bool isClosed() const { return m_closed; }

    // Open sequence step 3: remember the new key and read its saved position.
    std::optional<ms> beginStream(const ProgressKey &key);
    const std::optional<ProgressKey> &key() const { return m_key; }
    std::optional<ms> lastSaved() const { return m_lastSaved; }
    bool hasSaved() const { return m_hasSaved; }
    bool isResuming() const { return m_resuming; }

    // A save attempt with `position`, or the controller's position when none is given. A forced
    // one first waits for the seek chain and ignores the minimum change.
    QCoro::Task<> save(std::optional<ms> position, bool forced);
    // Forgets the saved position of the current key.
    void clear();
    // Completes when every queued write has finished (writes are synchronous and atomic, so the
    // queue never holds more than the write in progress).
    QCoro::Task<> flushed();

    // Open sequence step 6. `same` skips the question (the same video was reopened).
    QCoro::Task<> resume(std::optional<ms> saved, bool same);
    // Seek to target, play, wait until playback has moved 50 ms past it, seek there again.
    QCoro::Task<> startAt(ms target);

    bool asking() const { return m_asking; }
    // The answer of the resume prompt: true continues, false starts from the beginning.
    Q_INVOKABLE void answer(bool accept);

    // For tests: the arrival limit of the start-at-target wait (12 s).
    void setAdvanceLimit(ms limit) { m_advanceLimit = limit; }

signals:
    // Shows the resume prompt with the saved position written as a time.
    void questionAsked(const QString &positionText);
    void askingChanged();
    void answered(bool accept);

private:
    QCoro::Task<std::optional<bool>> ask(ms saved);
    void queueWrite(const ProgressKey &key, std::optional<ms> position);

    std::shared_ptr<ProgressStore> m_store;
    QPointer<SeekChain> m_chain;
    QPointer<AdaptiveVideoController> m_controller;
    std::optional<ProgressKey> m_key;
    std::optional<ms> m_lastSaved;
    bool m_hasSaved = false;
    bool m_resuming = false;
    bool m_asking = false;
    bool m_closed = false;
    ms m_advanceLimit{12000};
};
