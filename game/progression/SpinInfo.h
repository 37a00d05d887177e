#pragma once

#include "game/config/RefSpin.h"

namespace game {

// One slot of the spin wheel: a row of the spin table.
class SpinInfo {
public:
    explicit SpinInfo(const RefSpin* row = nullptr) : refSpin(row) {}

    const RefSpin* refSpin = nullptr;

    // Coin: Value seconds of the factories' total income; Item: 1; Diamond: Value.
    double GetRewardValue() const;
    // Pays the slot: diamonds, or cash with the collect sound; an item prize pays nothing.
    void GetReward() const;
    // Pays `value` as this slot's kind of prize (a value worked out earlier, at the draw).
    void PayValue(double value) const;
};

}  // namespace game
