#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/RefFloor.h"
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

// The ten floor rows of factory k (FloorIDs 10k-9..10k, mining products `firstProduct`..`firstProduct`+9);
// `waits` are the unlock minutes of the floors in order, from the first.
inline void addFloorRows(int k, int firstProduct, const std::vector<float>& waits = {},
                         game::FactoryType type = game::FactoryType::Mining) {
    for (int p = 1; p <= 10; ++p) {
        auto row = std::make_unique<game::RefFloor>();
        row->FloorID = 10 * k - 10 + p;
        row->Factory = k;
        row->GrindRate = p;
        row->UnlockTime = p - 1 < static_cast<int>(waits.size()) ? waits[static_cast<size_t>(p - 1)] : 0.0f;
        row->FactoryType = type;
        row->ProductID = firstProduct + p - 1;
        row->ProductType = game::ProductType::Mineral;
        const int id = row->FloorID;
        game::RefFloor::cacheMap().put(id, std::move(row));
    }
}

}  // namespace testing_support
