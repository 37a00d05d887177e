#pragma once

#include <string>

#include "game/config/RefBoost.h"

namespace game {

// One kind of boost item (one "boost" row) and how many of it the player owns.
class BoostInfo {
public:
    static constexpr const char* BOOST_BACKPACK_KEY = "BoostBackpack_";

    // Reads the owned count from "BoostBackpack_<Index>".
    explicit BoostInfo(const RefBoost* ref);

    int BoostBackpack() const { return m_boostBackpack; }
    // Stores and saves the count at once, then sends BoostBackpackChange.
    void SetBoostBackpack(int value);

    // Spends `count` items and lengthens the timer of the row's type by the row's time (once, whatever the
    // count). With fewer items owned it logs "Not much boost_<index>" and changes nothing.
    void Use(int count);
    // One more item; `showTip` has no effect.
    void Add(bool showTip);

    const RefBoost* refBoost = nullptr;
    int index = 0;

private:
    std::string BackpackKey() const;

    int m_boostBackpack = 0;
};

}  // namespace game
