/*
 * Resumes suspended coroutines once per frame when the condition each one waits for holds. A
 * co_await stores its wait and the current frame number in the coroutine's promise; start takes
 * the frame over from the Routine object, and pump later compares the stored wait with the clock
 * and resumes it. The shared RoutineState outlives the coroutine frame, so handle holders and
 * waiting routines can still see how it ended. Entries are only marked as removed until pump
 * erases them at the end of its pass.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Without an engine the frame stays 0, and pump resumes nothing because 0 is not past a
// suspendFrame of 0.
long long nowFrame() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().frame() : 0;
}
double nowGame() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().gameTime() : 0.0;
}
double nowReal() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().unscaledTime() : 0.0;
}
void logRoutineError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        logError(std::string("[engine] exception in routine: ") + ex.what());
    } catch (...) {
        logError("[engine] exception in routine: unknown");
    }
}
// The parameters are taken by value so that they live in the coroutine frame across the wait.
Routine delayedCall(double seconds, std::function<void()> fn) {
    co_await wait::seconds(seconds);
    if (fn) fn();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // The source must be emptied, or its destructor would cancel and destroy the frame that
        // now belongs here.
        o.h_ = {};
    }
    return *this;
}

// A routine that was never released ends as cancelled. Its doneFrame stays -1, which lets routines
// waiting on the handle go on.
Routine::~Routine() {
    if (h_) {
        h_.promise().state->done = true;
        h_.promise().state->cancelled = true;
        h_.destroy();
    }
}

void wait::FrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = detail::WaitFrame{};
    h.promise().suspendFrame = nowFrame();
}

// Stores an absolute deadline: 3 seconds awaited at game time 12.0 gives 15.0, and the first later
// frame at or past that resumes.
void wait::SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    if (real)
        h.promise().wait = detail::WaitRealTime{nowReal() + seconds};
    else
        h.promise().wait = detail::WaitGameTime{nowGame() + seconds};
    h.promise().suspendFrame = nowFrame();
}

void wait::RoutineAwaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = detail::WaitRoutine{handle};
    h.promise().suspendFrame = nowFrame();
}

RoutineRunner::RoutineRunner() {
    if (auto* e = Engine::currentOrNull()) e->addRunner(this);
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (!e.removed && e.h) {
            e.state->done = true;
            e.state->cancelled = true;
            e.h.destroy();
        }
}

RoutineHandle RoutineRunner::start(Routine routine, Ref<SceneObject> owner, std::string name) {
    if (!routine.valid()) return nullptr;
    // The handle is taken first, because release leaves the Routine empty.
    RoutineHandle state = routine.handle();
    Routine::Handle h = routine.release();
    if (h.done()) {
        // Finished within its first step.
        if (h.promise().error) logRoutineError(h.promise().error);
        state->done = true;
        state->doneFrame = nowFrame();
        h.destroy();
        return state;
    }
    Entry e;
    e.h = h;
    e.state = state;
    // Recorded now, since a null owner.get() later cannot tell a routine without an owner from one
    // whose owner has died.
    e.hasOwner = owner.get() != nullptr;
    e.owner = owner;
    e.name = std::move(name);
    entries_.push_back(std::move(e));
    return state;
}

RoutineHandle RoutineRunner::invokeAfter(double seconds, std::function<void()> fn, Ref<SceneObject> owner) {
    return start(delayedCall(seconds, std::move(fn)), owner);
}

// Repeated calls do nothing. The flags are set before the destroy because destructors of the
// routine's locals run inside it, and a stop they call for this handle then returns at once.
void RoutineRunner::finish(Entry& e, bool cancelled) {
    if (e.removed) return;
    e.removed = true;
    e.state->done = true;
    // Keeps a cancel noted by stop even when the running routine then reached its own end.
    e.state->cancelled = e.state->cancelled || cancelled;
    e.state->doneFrame = nowFrame();
    if (e.h) {
        e.h.destroy();
        e.h = {};
    }
}

void RoutineRunner::stop(const RoutineHandle& handle) {
    if (!handle || handle->done) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed || e.state != handle) continue;
        // Destroying a coroutine that is not suspended is undefined behaviour, so here the code
        // after the stop call still runs up to the next co_await.
        if (running_ == i) {
            // Stopping the routine that is running: its frame goes once it suspends.
            runningStopped_ = true;
            e.state->cancelled = true;
        } else {
            finish(e, true);
        }
        return;
    }
}

// Stops every live routine of that name; an empty name matches those started without one,
// including those from invokeAfter.
void RoutineRunner::stop(std::string_view name) {
    for (auto& e : entries_)
        if (!e.removed && e.name == name) stop(e.state);
}

void RoutineRunner::stopAll() {
    for (auto& e : entries_)
        if (!e.removed) stop(e.state);
}

size_t RoutineRunner::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void RoutineRunner::pump() {
    const long long frame = nowFrame();
    const double game = nowGame();
    const double real = nowReal();
    const size_t count = entries_.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        // Checked before the resume, so that the body takes no further step once its owner is
        // dead.
        if (entries_[i].hasOwner && !entries_[i].owner.get()) {
            finish(entries_[i], true);
            continue;
        }
        auto& p = entries_[i].h.promise();
        // A routine suspended in this frame waits for a later one, so even a wait of 0 seconds
        // costs a frame.
        if (frame <= p.suspendFrame) continue;
        // A wait on a routine that ended in frame 10 is over from frame 11, whatever the order of
        // the entries.
        bool ready = std::visit(
            [&](auto& w) -> bool {
                using W = std::decay_t<decltype(w)>;
                if constexpr (std::is_same_v<W, detail::WaitGameTime>)
                    return game >= w.until;
                else if constexpr (std::is_same_v<W, detail::WaitRealTime>)
                    return real >= w.until;
                else if constexpr (std::is_same_v<W, detail::WaitRoutine>)
                    return !w.handle || (w.handle->done && frame > w.handle->doneFrame);
                else
                    return true;
            },
            p.wait);
        if (!ready) continue;
        // Cleared before the resume, because the body's next co_await writes its new wait into the
        // same field.
        p.wait = std::monostate{};
        Routine::Handle h = entries_[i].h;
        running_ = i;
        runningStopped_ = false;
        h.resume();
        // entries_ may have grown during the resume: index again.
        running_ = kNone;
        Entry& e = entries_[i];
        if (h.done()) {
            if (h.promise().error) logRoutineError(h.promise().error);
            finish(e, false);
        } else if (runningStopped_) {
            finish(e, true);
        }
        runningStopped_ = false;
    }
    // Erasing only after the loop keeps the indexes, running_ among them, valid during the pass.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace engine
