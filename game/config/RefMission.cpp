/*
 * Fills one mission row from its cells; an empty or unknown mission type reads as Null.
 */
#include "game/config/RefMission.h"

namespace game {

void RefMission::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    MissionId = GetInt("MissionId");
    MissionType = GetEnum<game::MissionType>("MissionType");
    MissionMethod = GetEnum<game::MissionMethod>("MissionMethod");
    FactorId = GetInt("FactorId");
    // Limited to the int range: "3000000000" is logged and reads as 0.
    Condition = GetInt("Condition");
    Desc = GetString("Desc");
    // An empty or unknown cell gives Coin, the member numbered 0.
    RewardType = GetEnum<game::RewardType>("RewardType");
    RewardValue = GetInt("RewardValue");
}

}  // namespace game
