/*
 * Runs queued callbacks from two queues: frame-stamped tasks, which are touched without a lock,
 * and a mutex-guarded list for other threads. pump() moves the work into locals before running it,
 * so callbacks can post again without disturbing the loop. An exception is logged and the
 * remaining callbacks still run.
 */
#include "engine/services/ServiceScheduler.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

namespace {
void runGuarded(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        logError(std::string("[engine] exception in service callback: ") + e.what());
    } catch (...) {
        logError("[engine] exception in service callback: unknown");
    }
}
}  // namespace

void ServiceScheduler::post(std::function<void()> task, int delayFrames) {
    tasks_.push_back({frame_ + std::max(1, delayFrames), seq_++, std::move(task)});
}

void ServiceScheduler::postFromAnyThread(std::function<void()> task) {
    std::lock_guard lock(crossMutex_);
    cross_.push_back(std::move(task));
}

size_t ServiceScheduler::pending() const {
    std::lock_guard lock(crossMutex_);
    return tasks_.size() + cross_.size();
}

void ServiceScheduler::pump(int64_t frame) {
    frame_ = frame;
    std::vector<std::function<void()>> cross;
    {
        // Held for the swap alone: a callback that calls postFromAnyThread would otherwise lock
        // the same mutex again.
        std::lock_guard lock(crossMutex_);
        cross.swap(cross_);
    }
    std::vector<Task> due;
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.dueFrame > frame; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(tasks_.end()));
    tasks_.erase(split, tasks_.end());
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
        return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.seq < b.seq;
    });
    for (auto& t : due) runGuarded(t.run);
    for (auto& t : cross) runGuarded(t);
}

void ServiceScheduler::deliverPending() {
    // Callbacks may post more, so this repeats, and the bound ends it if a task keeps reposting
    // itself. Tasks due at 6 and 9 both run in one pump(9).
    for (int guard = 0; guard < 1000 && pending() > 0; ++guard) {
        int64_t last = frame_;
        for (auto& t : tasks_) last = std::max(last, t.dueFrame);
        pump(last);
    }
}

}  // namespace engine
