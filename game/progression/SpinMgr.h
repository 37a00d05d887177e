#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/progression/SpinInfo.h"

namespace game {

// The spin wheel's slots and its draw. A few spins a day are free; after those each spin costs a rewarded ad
// (the window asks for it). A drawn prize is saved until it is paid, so a game closed while the wheel turns
// pays it on the next start, and a prize is never paid twice.
class SpinMgr : public Singleton<SpinMgr> {
public:
    static constexpr int FREE_SPINS_PER_DAY = 1;
    static constexpr const char* FREE_DAY_KEY = "SpinFreeDay";
    static constexpr const char* FREE_USED_KEY = "SpinFreeUsed";
    static constexpr const char* PENDING_INDEX_KEY = "SpinPendingIndex";
    static constexpr const char* PENDING_VALUE_KEY = "SpinPendingValue";

    std::vector<SpinInfo> infoList;  // one slot per spin row, in table order
    int totalProbability = 0;

    // Builds the slots, then pays a prize drawn before the last run ended.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Draws a slot by weight and returns its Index; 0 when no slot can be drawn.
    int GetSpinIndex() const;
    // The slot whose running weight sum, in table order, first reaches `r` (1..totalProbability); 0 for none.
    int IndexForRoll(int r) const;
    // The slot with that Index, or null.
    const SpinInfo* GetSpinInfo(int index) const;

    // Free spins left today (local calendar day).
    int FreeSpinsLeft() const;
    // Takes one of today's free spins; false when none is left.
    bool UseFreeSpin();

    // Draws a slot, works out its prize now and saves both until PayPending; returns the Index (0: nothing
    // drawn, nothing saved).
    int Draw();
    // The saved prize's slot Index, or 0.
    int PendingIndex() const;
    // The saved prize's amount.
    double PendingValue() const;
    // Pays the saved prize once and forgets it; false when there was none.
    bool PayPending();

private:
    static int today();
};

}  // namespace game
