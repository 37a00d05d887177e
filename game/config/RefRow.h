#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "game/config/RefBase.h"
#include "game/config/RefCache.h"
#include "game/config/RefTable.h"

namespace game {

// What every row class shares: its table of rows (`cacheMap`, in table order, one per game) and the checked
// lookup by id. A row class derives as `class RefFloor : public RefRow<RefFloor>` and declares
// `static constexpr std::string_view kClassName = "RefFloor";`.
template <class Self, class K = int>
class RefRow : public RefBase {
public:
    using KeyType = K;  // not `Key`: the language row has a column of that name

    static RefTable<K, Self>& cacheMap() { return RefCache<Self>::Instance().table; }

    // The row with that key; a miss logs "error <class> key:<id>" and gives null.
    static Self* GetRef(int id) requires std::same_as<K, int> {
        if (Self* row = cacheMap().find(id)) return row;
        engine::logError("error " + std::string(Self::kClassName) + " key:" + std::to_string(id));
        return nullptr;
    }

    std::string_view ClassName() const override { return Self::kClassName; }
};

}  // namespace game
