#pragma once

#include <string>
#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One world and the range of factories it holds. Table "world", key column `Index`.
class RefWorld : public RefRow<RefWorld> {
public:
    static constexpr std::string_view kClassName = "RefWorld";

    int Index = 0;
    int WorldID = 0;
    std::string WorldName;  // from the column "MapName"
    int StartFactory = 0;
    int EndFactory = 0;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
