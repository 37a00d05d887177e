#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/economy/DrillInfo.h"

namespace game {

// The two drills of the rig and the one in use, which decides the drill model the scene shows (it has no
// effect on production). At every game start it offers the new-drill window until the player starts the wait.
class DrillMgr : public Singleton<DrillMgr> {
public:
    static constexpr int64_t TOTAL_UNLOCK_TIME = 86400;
    static constexpr int DRILL_COUNT = 2;

    // Loads the window flag, creates both drills, picks the one in use and listens to UnlockNewDrill.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();
    void OnUnlockNewDrill(const Args& args);
    // Game-start hook: opens the new-drill window for the next drill while drill 1 is still Lock, the player
    // has not pressed the window's start button and a floor above FloorID 4 has been built.
    void StartBattle();

    // The drill the scene shows: the one in use when it is not drill 0 and is claimed, else 0.
    int GetUnlockIndex() const;
    // The drill after GetUnlockIndex, or null.
    DrillInfo* GetNextDrill() const;
    DrillInfo* GetDrillFromID(int id) const;
    bool IsAllUnlock() const;

    // The new-drill window's start button was pressed; written at once.
    bool IsShowDrill() const { return m_isShowDrill; }
    void SetIsShowDrill(bool value);

    DrillInfo* CurDrillInfo = nullptr;
    const std::string IS_SHOW_NEW_DRILL = "IS_SHOW_NEW_DRILL";

private:
    // The last drill in Unlock (drill 0 at least, once created).
    DrillInfo* LastUnlockDrill() const;

    std::map<int, std::unique_ptr<DrillInfo>> drillInfoDic;
    bool m_isShowDrill = false;
};

}  // namespace game
