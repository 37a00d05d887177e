#include "game/economy/ResetWorldMgr.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OilMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/GameClearWindow.h"
#include "game/farm/FarmMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/MissionMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

ResetWorldMgr::LevelProperty& ResetWorldMgr::LevelProperty::operator=(int value) {
    m_resetWorldLevel = value;
    LocalSave::SetInt(RESET_WORLD_LEVEL, value);
    Send::SendMsg(SendType::ResetWorldLevelChange);
    return *this;
}

void ResetWorldMgr::Init() {
    ResetWorldLevel.m_resetWorldLevel = LocalSave::GetInt(RESET_WORLD_LEVEL, 0);
    InitOlderReset();
    InitMsg();
}

void ResetWorldMgr::InitMsg() {
    Send::RegisterMsg(SendType::TryResetWorld, Listener<&ResetWorldMgr::OnTryResetWorld>(this));
}

void ResetWorldMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TryResetWorld, Listener<&ResetWorldMgr::OnTryResetWorld>(this));
}

void ResetWorldMgr::InitOlderReset() {
    // Runs before the wallet and the farm are initialised: their setters write through to the store, which
    // their own Init then reads back.
    // A quiet look: the factory manager reads the world id for good and logs a bad one once.
    const auto savedWorld = SaveReader::PeekInt(CUR_WORLD_ID_KEY);
    if (!savedWorld || *savedWorld <= LAST_WORLD_ID) return;
    IsReset = true;
    CurrencyMgr::Instance().SetGold(0);
    FarmMgr::Instance().Reset();
}

void ResetWorldMgr::StartBattle() {
    if (IsReset)
        Reset();
    else
        FactoryMgr::Instance().CheckAllComplete();
}

void ResetWorldMgr::OnTryResetWorld(const Args&) { Reset(); }

void ResetWorldMgr::Reset() {
    WindowMgr::Instance().OpenWindow<GameClearWindow>();
    IsReset = false;
    ResetWorldLevel = ResetWorldLevel + 1;
    CurrencyMgr::Instance().SetGold(0);
    FarmMgr::Instance().Reset();
    OilMgr::Instance().Reset();
    UpgradeMgr::Instance().Reset();
    AchievementMgr::Instance().Reset();
    FactoryMgr::Instance().Reset();
    // The missions go last: their new random slots are sized from the factories' income, which must
    // already be the reset income, not the end-game one.
    MissionMgr::Instance().Reset();
}

}  // namespace game
