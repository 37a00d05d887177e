#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Shared by a running routine and everyone holding its handle; a stale handle is harmless.
struct RoutineState {
    bool done = false;
    bool cancelled = false;
    long long doneFrame = -1;
};
using RoutineHandle = std::shared_ptr<RoutineState>;

namespace detail {
struct WaitFrame {};
struct WaitGameTime {
    double until;
};
struct WaitRealTime {
    double until;
};
struct WaitRoutine {
    RoutineHandle handle;
};
using Wait = std::variant<std::monostate, WaitFrame, WaitGameTime, WaitRealTime, WaitRoutine>;
}  // namespace detail

// A waiting routine: a C++20 coroutine that starts at once (its first step runs inside the call that creates it)
// and is resumed by a RoutineRunner once per frame while its wait is over. Bodies are member or free functions
// taking their parameters by value (lambda captures would dangle).
class Routine {
public:
    struct promise_type {
        detail::Wait wait;
        long long suspendFrame = 0;
        RoutineHandle state = std::make_shared<RoutineState>();
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    RoutineHandle handle() const { return h_ ? h_.promise().state : nullptr; }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace wait {

struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct SecondsAwaiter {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct RoutineAwaiter {
    RoutineHandle handle;
    bool await_ready() const noexcept { return false; }  // never resumes synchronously, even when finished
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
inline FrameAwaiter frame() { return {}; }
// Resumes on the first frame where this many seconds of scaled game time have passed (time scale 0 freezes it).
inline SecondsAwaiter seconds(double s) { return {s, false}; }
// The same in unscaled time.
inline SecondsAwaiter realSeconds(double s) { return {s, true}; }
// Resumes on a frame after the routine has ended (or was stopped); at once-finished routines cost one frame.
inline RoutineAwaiter until(RoutineHandle h) { return {std::move(h)}; }

}  // namespace wait

inline wait::RoutineAwaiter operator co_await(RoutineHandle h) { return wait::until(std::move(h)); }

// Runs routines on behalf of its object. Deactivating or destroying the object stops them.
class RoutineRunner : public Component {
    STRATA_COMPONENT(RoutineRunner)
public:
    RoutineRunner();
    ~RoutineRunner() override;

    // Adopts a started routine. With an owner, the routine is dropped once the owner is dead.
    RoutineHandle start(Routine routine, Ref<SceneObject> owner = {}, std::string name = {});
    // Calls fn after `seconds` of scaled time.
    RoutineHandle invokeAfter(double seconds, std::function<void()> fn, Ref<SceneObject> owner = {});
    void stop(const RoutineHandle& handle);
    void stop(std::string_view name);
    void stopAll();
    size_t runningCount() const;

    // Resumes every routine whose wait is over (the engine calls it once per frame).
    void pump();

    void onDisable() override { stopAll(); }

private:
    struct Entry {
        Routine::Handle h;
        RoutineHandle state;
        Ref<SceneObject> owner;
        bool hasOwner = false;
        std::string name;
        bool removed = false;
    };
    void finish(Entry& e, bool cancelled);
    std::vector<Entry> entries_;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t running_ = kNone;  // index of the routine being resumed
    bool runningStopped_ = false;
};

}  // namespace engine
