/*
 * Declares the row type for hireable CEOs: LoadByLine fills an object, and the inherited GetRef
 * finds it by its int key.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One hireable CEO. Table "ceo", key column `Index`.
class RefCEO : public RefRow<RefCEO> {
public:
    // Appears in the log when GetRef misses, as in "error RefCEO key:7".
    static constexpr std::string_view kClassName = "RefCEO";

    int Index = 0;
    std::string Name;
    std::string Skills;
    int Probability = 0;
    int Cost = 0;
    std::string Icon;
    std::string Desc;
    int BuildingID = 0;
    std::string BuildingName;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
