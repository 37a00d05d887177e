#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Delivers the stand-ins' callbacks on the main thread, in the frame's service phase: never inside the call
// that caused them. A callback posted for frame F runs in the first pump at or after F, in posting order.
// `postFromAnyThread` is the main-thread queue: a worker thread hands its continuation over there, and it runs
// in the next pump.
class ServiceScheduler {
public:
    // Runs `task` in the pump of the frame `delayFrames` (at least 1) after the current one.
    void post(std::function<void()> task, int delayFrames = 1);
    // Thread-safe; runs in the next pump.
    void postFromAnyThread(std::function<void()> task);

    // Runs what is due at `frame`; tasks posted meanwhile wait for a later pump.
    void pump(int64_t frame);
    // Runs everything queued, whatever its frame (tests stepping the services without frames).
    void deliverPending();
    int64_t frame() const { return frame_; }
    size_t pending() const;

private:
    struct Task {
        int64_t dueFrame;
        uint64_t seq;
        std::function<void()> run;
    };

    std::vector<Task> tasks_;
    uint64_t seq_ = 0;
    int64_t frame_ = 0;
    mutable std::mutex crossMutex_;
    std::vector<std::function<void()>> cross_;
};

}  // namespace engine
