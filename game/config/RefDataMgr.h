#pragma once

#include <optional>
#include <string>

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

    // After a load: the one line to stop start-up with when a table the game cannot run without (floor,
    // product, units, world, map, language) is missing or has no rows, naming the first such table and its
    // file; nothing when all of them have rows. Every other table may be missing: its lookups miss and log.
    static std::optional<std::string> RequiredTablesFault();
};

}  // namespace game
