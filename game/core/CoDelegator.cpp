/*
 * Passes start and stop calls from static methods to the runner component on the single instance's
 * own object.
 */
#include "game/core/CoDelegator.h"

namespace game {

void CoDelegator::Awake() { runner_ = object()->addMissing<engine::RoutineRunner>(); }

engine::RoutineRunner* CoDelegator::runner() {
    // Covers a call that comes before Awake has set runner_; addMissing reuses a runner already
    // there.
    if (!runner_) runner_ = object()->addMissing<engine::RoutineRunner>();
    return runner_.get();
}

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine, std::string name) {
    return Instance()->runner()->start(std::move(routine), {}, std::move(name));
}

void CoDelegator::StopCoroutineEx(const engine::RoutineHandle& handle) { Instance()->runner()->stop(handle); }

void CoDelegator::StopCoroutineEx(std::string_view name) { Instance()->runner()->stop(name); }

}  // namespace game
