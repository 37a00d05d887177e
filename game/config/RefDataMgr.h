#pragma once

#include "engine/routine/Routine.h"
#include "game/config/BaseRefDataMgr.h"

namespace game {

// Loads every configuration table at start-up, one after another, before any manager is initialised.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // The start-up routine: the 23 tables in their fixed order (the language table last), each as its own
    // routine on the routine runner, waited for before the next starts.
    engine::Routine Init();
    void InitBasic() {}

    // Loads the same 23 tables in the same order without routines (tests, benchmarks, tools).
    static void LoadAllNow();
};

}  // namespace game
