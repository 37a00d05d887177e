#pragma once

#include <string_view>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// Runs waiting routines on behalf of plain objects, which cannot run them themselves. It lives on the start-up
// object, so its routines keep running until they end or are stopped.
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
    STRATA_COMPONENT(CoDelegator)
public:
    // Adopts a routine (its first step has already run) and returns its handle, which another routine may
    // co_await.
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {});
    static void StopCoroutineEx(const engine::RoutineHandle& handle);
    static void StopCoroutineEx(std::string_view name);

    engine::RoutineRunner* runner();

protected:
    void Awake() override;

private:
    engine::Ref<engine::RoutineRunner> runner_;
};

}  // namespace game
