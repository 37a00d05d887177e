#pragma once

#include <map>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

// Opens the rating prompt when floor 1 reaches level 15, and asks the store's rating dialog when the player
// agrees.
class RateMgr : public Singleton<RateMgr> {
public:
    RateMgr() : floorLvDic{{1, 15}} {}

    std::map<int, int> floorLvDic;

    void Init();
    void Clear();
    void OnShowRate(const Args& _objs);
    void ShowRateWindow(int floorID, int lv);
    // The store's rating dialog.
    void ShowRate();

private:
    bool registered_ = false;
};

}  // namespace game
