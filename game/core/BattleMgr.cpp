/*
 * Init restores the two ad counters and fetches the text proxy; StartBattle then starts the other
 * managers in a fixed order and switches the state to Game. Each counter setter updates memory and
 * the save together, so the two stay in step.
 */
#include "game/core/BattleMgr.h"

#include "game/core/LocalSave.h"
#include "game/core/ObjectPool.h"
#include "game/core/SettingsMgr.h"
#include "game/core/TimeMgr.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/progression/NoticeMgr.h"
#include "game/progression/OfflineMgr.h"
#include "game/scene/Txt3DProxy.h"
#include "game/services/ConnectionMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

BattleMgr::BattleMgr()
    : PLAYER_AD_COUNT("PLAYER_AD_COUNT"), PLAYER_INTERSTITIAL_AD_COUNT("PLAYER_INTERSTITIAL_AD_COUNT") {}

void BattleMgr::Init() {
    // With no pooled object the proxy is left unset, so its users must allow for null.
    if (auto* go = ObjectPool::Instance().Get("Env", "TxtProxy", false)) txt3DProxy = go->get<Txt3DProxy>();
    // A count not saved yet starts at 0.
    m_playerAdCount = LocalSave::GetInt(PLAYER_AD_COUNT, 0);
    m_playerInterAdCount = LocalSave::GetInt(PLAYER_INTERSTITIAL_AD_COUNT, 0);
}

void BattleMgr::SetPlayerAdCount(int v) {
    m_playerAdCount = v;
    LocalSave::SetInt(PLAYER_AD_COUNT, v);
}

void BattleMgr::SetPlayerInterAdCount(int v) {
    m_playerInterAdCount = v;
    LocalSave::SetInt(PLAYER_INTERSTITIAL_AD_COUNT, v);
}

void BattleMgr::StartBattle() {
    SettingsMgr::Instance().PlaySound(SoundType::BGM, true);
    OfflineMgr::Instance().OnPause(false);
    TimeMgr::Instance().StartBattle();
    if (auto* connection = ConnectionMgr::Instance()) connection->StartBattle();
    ResetWorldMgr::Instance().StartBattle();
    NoticeMgr::Instance().StartBattle();
    // Set after the managers above have started but before the tip window and DrillMgr, which
    // therefore start with the state already at Game.
    state = BattleState::Game;
    if (IsShowWorldTip) WindowMgr::Instance().OpenWindow<WorldTipWindow>();
    DrillMgr::Instance().StartBattle();
}

}  // namespace game
