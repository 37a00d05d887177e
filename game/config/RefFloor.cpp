/*
 * Fills one floor row from its cells, starting from the base call that the getters depend on.
 */
#include "game/config/RefFloor.h"

namespace game {

void RefFloor::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    FloorID = GetInt("FloorID");
    Factory = GetInt("Factory");
    GrindRate = GetInt("GrindRate");
    // Read through GetInt, so "30" gives 30.0 but "2.5" is logged and gives 0.
    UnlockTime = static_cast<float>(GetInt("UnlockTime"));
    FactoryType = GetEnum<game::FactoryType>("FactoryType");
    ProductID = GetInt("ProductID");
    ProductType = GetEnum<game::ProductType>("ProductType");
    TipModel = GetInt("TipModel");
}

}  // namespace game
