#include "game/core/Launch.h"

#include "engine/log/Log.h"
#include "game/config/RefDataMgr.h"
#include "game/core/BattleMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameStateMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/OilMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmDecorationMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmRandomRewardMgr.h"
#include "game/farm/FarmViewMgr.h"
#include "game/profile/GradeMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/progression/MissionMgr.h"
#include "game/progression/NoticeMgr.h"
#include "game/progression/OfflineMgr.h"
#include "game/progression/RateMgr.h"
#include "game/progression/ShopMgr.h"
#include "game/progression/SpinMgr.h"
#include "game/progression/TipGiftCardMgr.h"
#include "game/progression/TipMgr.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/BulletViewMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/EnemyViewMgr.h"
#include "game/raid/GuardCarMgr.h"
#include "game/raid/SoldierMgr.h"
#include "game/raid/SoldierViewMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/services/ConnectionMgr.h"
#include "game/services/IAPManager.h"
#include "game/ui/WindowMgr.h"

#ifndef STRATA_VERSION
#define STRATA_VERSION "dev"
#endif

namespace game {

void Launch::onCreate() {
    engine::logInfo("Launch Awake");
    engine::logInfo(std::string("Strata version ") + STRATA_VERSION);
    // Number and date text is en-US everywhere: the text module never reads the process locale.
    object()->addMissing<CoDelegator>();
    object()->addMissing<SoundMgr>();
    // The farm scene is built at every start, after the tables, and its template is by far the largest: it is
    // read while the tables load.
    FarmViewMgr::PrefetchScene();
    // Screen sleep and vertical sync belong to the window backend; the object lives for the whole run.
}

void Launch::onFirstFrame() { CoDelegator::Coroutine(InitClient(), "InitClient"); }

engine::Routine Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    co_await CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    if (auto fault = RefDataMgr::RequiredTablesFault()) {
        engine::logError(*fault);
        startError_ = *fault;
        co_return;
    }
    InitLogic();
}

void Launch::InitLogic() {
    // Fixed order: a manager may read in its Init the state of any manager initialised before it.
    SettingsMgr::Instance().Init();
    ObjectPool::Instance().Init();
    ResetWorldMgr::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    MissionMgr::Instance().InitList();
    MissionMgr::Instance().InitMsg();
    CEOMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    AchievementMgr::Instance().Init();
    FloorCardMgr::Instance().Init();
    BoostMgr::Instance().Init();
    ShopMgr::Instance().Init();
    SpinMgr::Instance().Init();
    TimeMgr::Instance().Init();
    OfflineMgr::Instance().Init();
    AntiqueMgr::Instance().Init();
    FactoryMgr::Instance().Init();
    OilMgr::Instance().Init();
    FarmMgr::Instance().Init();
    RateMgr::Instance().Init();
    TipMgr::Instance().Init();
    // The guardians return to the floors the factories have built; the raid reads the roster.
    SoldierMgr::Instance().Init();
    EnemyMgr::Instance().Init();
    GuideMgr::Instance().Init();
    DrillMgr::Instance().Init();
    TipGiftCardMgr::Instance().Init();
    AirSupportMgr::Instance().Init();
    GuardCarMgr::Instance().Init();
    IAPManager::Instance().Init();
    if (auto* connection = ConnectionMgr::Instance()) connection->Init();
    // Last of the logic managers: clears the reminders the previous run scheduled.
    NoticeMgr::Instance().Init();
    InitView();
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::InitView() {
    // The factory view manager runs twice: before and after the farm scene (which comes with the farm).
    FactoryViewMgr::Instance().Init();
    CameraViewMgr::Instance().Init();
    FarmChainMgr::Instance().Init();
    FarmRandomRewardMgr::Instance().Init();
    // The farm scene draws the chains and the bubble made just before.
    FarmViewMgr::Instance().Init();
    FarmDecorationMgr::Instance().Init();
    FactoryViewMgr::Instance().Init();
    SoldierViewMgr::Instance().Init();
    EnemyViewMgr::Instance().Init();
    BulletViewMgr::Instance().Init();
}

void Launch::onFrame(float) {
    if (StartFailed()) return;
    // The desktop's Escape closes the window on top, as its close button would.
    if (engine::Engine::current().input().keyPressed("Escape")) WindowMgr::Instance().CloseTopClosable();
    TimeMgr::Instance().Update();
    if (BattleMgr::Instance().state != BattleState::Game) return;
    FarmMgr::Instance().Update();
    DrillMgr::Instance().Update();
    FactoryMgr::Instance().Update();
    BoostMgr::Instance().Update();
    TipMgr::Instance().Update();
    SoldierMgr::Instance().Update();
    EnemyMgr::Instance().Update();
    OilMgr::Instance().Update();
    AirSupportMgr::Instance().Update();
    if (auto* connection = ConnectionMgr::Instance()) connection->OnUpdate(engine::Engine::current().clock().delta());
    UpdateView();
}

void Launch::UpdateView() {
    FactoryViewMgr::Instance().Update();
    CameraViewMgr::Instance().Update();
    FarmChainMgr::Instance().Update();
    FarmViewMgr::Instance().Update();
    SoldierViewMgr::Instance().Update();
    EnemyViewMgr::Instance().Update();
    BulletViewMgr::Instance().Update();
    FarmRandomRewardMgr::Instance().Update();
}

void Launch::onFocus(bool focus) {
    // A run that never started has nothing of its own to save, and must not overwrite the player's game.
    if (StartFailed()) return;
    OfflineMgr::Instance().OnPause(!focus);
    if (!focus) SaveData();
}

void Launch::onQuit() {
    if (StartFailed()) return;
    OfflineMgr::Instance().OnPause(true);
    SaveData();
}

void Launch::SaveData() { Send::SendMsg(SendType::SaveGame, NoArgs()); }

}  // namespace game
