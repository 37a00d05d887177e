#pragma once

#include <string>

#include "engine/core/Enum.h"

namespace game {

// Life of an oil well: bought, waiting, ready to start, pumping, used up.
// clang-format off
#define STRATA_OIL_STATES(X) X(Lock, 0) X(WaitUnlock, 1) X(WaitDrilling, 2) X(Unlock, 3) X(Empty, 4)
// clang-format on
STRATA_DEFINE_ENUM(OilState, STRATA_OIL_STATES)

// One oil well of a factory. Bought with diamonds, it waits 1200 counted seconds, is started by the player and
// then pumps for 600 counted seconds, paying one second of its factory's income every 5 seconds. Seconds are
// counted by Update, so only while the game runs and the factory belongs to the current world; the counts are
// saved every second.
class OilInfo {
public:
    static constexpr float EARN_TIME = 5.0f;

    OilInfo(int factoryID, int oilID);
    OilInfo(const OilInfo&) = delete;
    OilInfo& operator=(const OilInfo&) = delete;

    // Diamonds; short of them, shows the toast "Not much diamonds" and changes nothing. The unlock window offers
    // it only in Lock.
    bool TryUnlock();
    // The start button: only in WaitDrilling.
    void DrillingOil();
    // The per-frame step of the current world's wells.
    void Update();
    // World reset: back to Lock with all counts 0 (saved).
    void Reset();

    int GetCost() const { return cost; }
    // 0 when Empty, the part left while pumping, else 1.
    float GetProgress() const;
    float GetEarnProgress() const { return static_cast<float>(m_oilEarnTime) / EARN_TIME; }
    // The wait left as "mm:ss".
    std::string GetTimeDes() const;
    // The floor position the well sits on: 3, 6 or 9.
    int GetFloorID() const { return OilID * 3; }

    // Seconds counted in the current wait or pumping phase; written at once.
    int OilTime() const { return m_oilTime; }
    void SetOilTime(int value);
    // Seconds since the last payout; written at once.
    int OilEarnTime() const { return m_oilEarnTime; }
    void SetOilEarnTime(int value);
    // Written at once; the announcing state changes go through ChangeState.
    OilState State() const { return m_oilState; }
    void SetState(OilState value);

    const int FactoryID;
    const int OilID;
    const int cost;
    const float totalExtractTime = 600.0f;
    const int totalunlockTime = 1200;
    const std::string OIL_TIME = "OIL_TIME";
    const std::string OIL_EARN_TIME = "OIL_EARN_TIME";
    const std::string OIL_STATE = "OIL_STATE";

private:
    bool IsCurrentFactory() const;
    // Saves the state and, for the current factory, sends RefreshOilState [FactoryID, this well].
    void ChangeState(OilState value);
    // "<name>_<FactoryID>_<OilID>".
    std::string Key(const std::string& name) const;

    float curTime = 0.0f;
    int m_oilTime = 0;
    int m_oilEarnTime = 0;
    OilState m_oilState = OilState::Lock;
};

}  // namespace game
