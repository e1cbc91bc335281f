#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One asynchronous load shared by everybody who asks: the first request starts it, requests made
// while it runs wait for the same result, and a success is kept for every later request. A failed
// load is forgotten once its waiters have the error, so the next request starts a new one.
template<class T>
class SharedLoad
{
public:
    using Loader = std::function<QCoro::Task<T>()>;

    explicit SharedLoad(Loader loader) : m_state(std::make_shared<State>(State{std::move(loader), {}})) {}

    QCoro::Task<T> get()
    {
        // Holds only shared state across the wait, so the helper may go away meanwhile.
        std::shared_ptr<Run> run = m_state->current;
        if (!run) {
            run = std::make_shared<Run>();
            m_state->current = run;
            auto driver = drive(m_state, run);
            Q_UNUSED(driver);
        }
        if (!run->done) {
            // A named awaiter: g++ 12 destroys a braced temporary inside co_await twice, which
            // would drop one reference too many to the run.
            Waiter waiter{run};
            co_await waiter;
        }
        if (run->error)
            std::rethrow_exception(run->error);
        // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the kept value.
        co_return T(*run->value);
    }

    // Whether a successful load has completed.
    bool isLoaded() const { return m_state->current && m_state->current->done && !m_state->current->error; }

private:
    struct Run {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct State {
        Loader loader;
        std::shared_ptr<Run> current;
    };
    struct Waiter {
        std::shared_ptr<Run> run;
        bool await_ready() const noexcept { return run->done; }
        void await_suspend(std::coroutine_handle<> waiter) { run->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<> drive(std::shared_ptr<State> state, std::shared_ptr<Run> run)
    {
        try {
            run->value.emplace(co_await state->loader());
        } catch (...) {
            run->error = std::current_exception();
        }
        run->done = true;
        if (run->error && state->current == run)
            state->current.reset();
        const auto waiters = std::exchange(run->waiters, {});
        for (auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};
