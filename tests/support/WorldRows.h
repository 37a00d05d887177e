#pragma once

#include <memory>
#include <string>

#include "game/config/RefWorld.h"

namespace testing_support {

// A world row of the hand-made tables tests build: world `index` spans factories start..end.
inline void addWorldRow(int index, int start, int end) {
    auto row = std::make_unique<game::RefWorld>();
    row->Index = index;
    row->WorldID = index;
    row->WorldName = "World" + std::to_string(index);
    row->StartFactory = start;
    row->EndFactory = end;
    game::RefWorld::cacheMap().put(index, std::move(row));
}

}  // namespace testing_support
