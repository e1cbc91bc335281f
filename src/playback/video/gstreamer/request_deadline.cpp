/*
 * A single watcher thread, started by the first arm() and joined by the destructor, sleeps until
 * the current deadline and then cancels the request. The request, its deadline and the flags are
 * shared under m_lock.
 */
#include <gio/gio.h>

#include "request_deadline.h"

RequestDeadline::~RequestDeadline()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_request)
        g_object_unref(m_request);
}

void RequestDeadline::arm(std::chrono::milliseconds limit, GCancellable *request)
{
    {
        std::lock_guard lock(m_lock);
        if (m_request)
            g_object_unref(m_request);
        m_request = G_CANCELLABLE(g_object_ref(request));
        m_deadline = std::chrono::steady_clock::now() + limit;
        m_passed = false;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { watch(); });
    }
    m_changed.notify_all();
}

void RequestDeadline::disarm()
{
    std::lock_guard lock(m_lock);
    if (m_request) {
        // The watcher isn't woken: at the old deadline it finds no request and goes idle. m_passed
        // stays readable until the next arm().
        g_object_unref(m_request);
        m_request = nullptr;
    }
}

bool RequestDeadline::passed() const
{
    std::lock_guard lock(m_lock);
    return m_passed;
}

void RequestDeadline::watch()
{
    std::unique_lock lock(m_lock);
    while (!m_quit) {
        if (!m_request) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, m_deadline) != std::cv_status::timeout || !m_request)
            continue;
        // A new arm() may have moved the deadline before the lock was regained.
        if (std::chrono::steady_clock::now() < m_deadline)
            continue;
        GCancellable *expired = m_request;
        m_request = nullptr;
        // Set before the cancel, so whoever it wakes already sees passed() as true.
        m_passed = true;
        // Outside the lock: cancelling runs the handlers libsoup connected, on this thread.
        lock.unlock();
        g_cancellable_cancel(expired);
        g_object_unref(expired);
        lock.lock();
    }
}
