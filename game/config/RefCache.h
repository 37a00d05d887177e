#pragma once

#include "game/config/RefTable.h"
#include "game/core/Singleton.h"

namespace game {

// Holds the rows of one row class for the current game, so a restart starts with empty tables.
template <class Row>
class RefCache : public Singleton<RefCache<Row>> {
public:
    RefTable<typename Row::KeyType, Row> table;
};

}  // namespace game
