#pragma once

#include <QObject>
#include <mutex>

// Carries libmpv's "a new frame is due" from one of its threads to a view on the UI thread. The
// view calls detach() in its destructor; the lock makes that wait for a notification in flight, so
// the callback never reaches a view that is being deleted (a QPointer read on another thread
// would race with that deletion).
class FrameUpdateRelay
{
public:
    explicit FrameUpdateRelay(QObject *view) : m_view(view) {}

    // Any thread: asks the view to update() on its own thread.
    void notify()
    {
        std::lock_guard lock(m_mutex);
        if (m_view)
            QMetaObject::invokeMethod(m_view, "update", Qt::QueuedConnection);
    }
    // The view's thread, before the view goes.
    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_view = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject *m_view;
};
