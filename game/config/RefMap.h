#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One factory's scene: its names, kind and whether the zoo shows. Table "map", key column `Index`.
class RefMap : public RefRow<RefMap> {
public:
    static constexpr std::string_view kClassName = "RefMap";

    int Index = 0;
    std::string MapName;
    bool ShowZoo = false;
    game::FactoryType FactoryType{};
    std::string FloorName;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
