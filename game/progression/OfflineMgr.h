#pragma once

#include <cstdint>

#include "game/core/Singleton.h"

namespace game {

// Offline earnings: remembers when the player left, measures and caps the time away on return, tells the
// factories and the guardians about it and opens the offline window after a long enough absence.
class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";

    // Reads the last leave time ("OfflineDate"; unparsable text counts as never).
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Leaving (true) stores now; coming back (false) settles the time away. Nothing before Init.
    void OnPause(bool pause);

    // Seconds away since the last leave, capped at maxOffTime plus one minute per CEO AwayTime point; 0 when
    // the player never left, negative when the clock was set back.
    int64_t CountOffTime() const;
    // The share of income paid for time away: rewardMul x (1 + CEO AwayProfit).
    float GetOffTimeRewardMul() const;
    // Coin earned over `time` seconds at `income` per second, boosted by the boosts that were running at the
    // last save as they ran out one after another.
    double CountBoostReward(double income, int64_t time) const;

    int64_t OfflineDate() const { return m_offlineDate; }
    // Stores and saves at once as decimal text.
    void SetOfflineDate(int64_t value);

    bool hasInit = false;
    int maxOffTime = 300;
    int showWindowTime = 300;
    float rewardMul = 0.1f;

    // What the offline window shows for the last counted return that opened it: the counted seconds and the
    // lump it offers (total income per second x seconds; the window pays it once, twice after an ad, three
    // times for diamonds).
    int64_t windowOffTime = 0;
    double windowReward = 0.0;

    // Every OnPause(true) / OnPause(false) call, settled or not.
    int pauses = 0;
    int resumes = 0;

private:
    void Resume();

    int64_t m_offlineDate = 0;
};

}  // namespace game
