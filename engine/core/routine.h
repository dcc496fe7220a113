// Timed routines as C++20 coroutines: `co_await WaitSeconds{0.5f}` waits engine seconds,
// `co_await NextStep{}` waits one step. Started with Component::StartRoutine.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Routine {
  public:
    struct promise_type {
        double wakeAt = 0;            // engine time at which the routine may resume
        bool waitStep = false;        // resume at the next routine pass regardless of time
        const double* now = nullptr;  // the world's engine time, set when started

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

  private:
    Handle h_{};
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wakeAt = (p.now ? *p.now : 0.0) + double(seconds);
        p.waitStep = false;
    }
    void await_resume() const noexcept {}
};

struct NextStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitStep = true; }
    void await_resume() const noexcept {}
};

}  // namespace engine
