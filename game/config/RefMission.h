#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One mission: goal, condition and reward. Table "mission", key column `MissionId`.
class RefMission : public RefRow<RefMission> {
public:
    static constexpr std::string_view kClassName = "RefMission";

    int MissionId = 0;
    game::MissionType MissionType{};
    game::MissionMethod MissionMethod{};
    int FactorId = 0;
    int Condition = 0;
    std::string Desc;
    game::RewardType RewardType{};
    int RewardValue = 0;

    std::string GetFirstKeyName() const override { return "MissionId"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
