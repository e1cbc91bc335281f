#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

typedef struct _GCancellable GCancellable;

// The overall time limit of one request, beside the inactivity limit of each read: a server that
// trickles a byte now and then never ends a request otherwise. When the deadline passes, the
// request's cancellable is cancelled from a thread of this object's own, which waits idle in
// between requests.
class RequestDeadline
{
public:
    RequestDeadline() = default;
    ~RequestDeadline();
    RequestDeadline(const RequestDeadline &) = delete;
    RequestDeadline &operator=(const RequestDeadline &) = delete;

    // Cancels `request` (a reference is kept meanwhile) once `limit` has passed, unless disarmed
    // before.
    void arm(std::chrono::milliseconds limit, GCancellable *request);
    void disarm();
    // Whether the request armed last was cancelled by its deadline.
    bool passed() const;

private:
    void watch();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_thread;
    GCancellable *m_request = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_passed = false;
    bool m_quit = false;
};
