#pragma once

#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One task (its table is never loaded). Table "task", key column `TaskId`.
class RefTask : public RefRow<RefTask> {
public:
    static constexpr std::string_view kClassName = "RefTask";

    int TaskId = 0;
    game::TaskType TaskType{};
    int Condition = 0;

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
