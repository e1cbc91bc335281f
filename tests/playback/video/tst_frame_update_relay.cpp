// libmpv announces new frames on a thread of its own; the view they go to lives on the UI thread
// and may be deleted at any moment. The relay must hand every announcement over while the view
// lives and never touch it once it has gone.
#include "playback/video/frame_update_relay.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Stands in for the video view: counts update() calls and detaches the relay as it goes.
class CountingView : public QObject
{
    Q_OBJECT

public:
    explicit CountingView(std::atomic<int> *updates) : m_updates(updates), relay(std::make_shared<FrameUpdateRelay>(this)) {}
    ~CountingView() override { relay->detach(); }

    Q_INVOKABLE void update() { ++*m_updates; }

private:
    std::atomic<int> *m_updates;

public:
    std::shared_ptr<FrameUpdateRelay> relay;
};

} // namespace

class TestFrameUpdateRelay : public QObject
{
    Q_OBJECT

private slots:
    void announcementsReachTheViewOnItsThread()
    {
        std::atomic<int> updates = 0;
        CountingView view(&updates);
        std::thread libmpv([relay = view.relay] {
            for (int i = 0; i < 5; ++i)
                relay->notify();
        });
        libmpv.join();
        QCOMPARE(updates.load(), 0); // queued, not run on the announcing thread
        QTRY_COMPARE(updates.load(), 5);
    }

    // Views created and deleted while a thread keeps announcing: nothing reaches a deleted view
    // (under the sanitizer build a use after free would show here).
    void viewsDeletedWhileAnnouncing()
    {
        std::atomic<int> updates = 0;
        for (int round = 0; round < 50; ++round) {
            auto *view = new CountingView(&updates);
            std::atomic<bool> stop = false;
            std::thread libmpv([relay = view->relay, &stop] {
                while (!stop)
                    relay->notify();
            });
            // Delete only once announcements are arriving, so the deletion races a live stream.
            const int before = updates.load();
            QTRY_VERIFY(updates.load() > before);
            delete view;
            QCoreApplication::processEvents();
            stop = true;
            libmpv.join();
            QCoreApplication::processEvents(); // whatever was still queued goes nowhere
        }
    }
};

QTEST_GUILESS_MAIN(TestFrameUpdateRelay)
#include "tst_frame_update_relay.moc"
