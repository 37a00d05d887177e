/*
 * Binds the robbers of the current raid wave to pooled models and passes raid messages on to the
 * model concerned. RefreshList releases the models in use, then gives each robber of the wave a
 * free one; the message handlers later find that model through GetViewFromInfo, with the EnemyInfo
 * pointer as the key. A view's State decides what may happen to it: InUse can be matched to a
 * robber, None can be picked for a new one. The boss has a slot of his own outside itemProxyList,
 * so loops over that list do not reach him. Init registers the handlers, so no message arrives
 * here before it.
 */
#include "game/raid/EnemyViewMgr.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/EnemyView.h"
#include "game/scene/FactoryViewMgr.h"

namespace game {

namespace {
// The helicopter's hits burst at the robber's chest.
constexpr float kBloodRise = 0.09f;
}  // namespace

// Both are defined here, where EnemyView is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete a view.
EnemyViewMgr::EnemyViewMgr() = default;
EnemyViewMgr::~EnemyViewMgr() = default;

// InitMsg and ClearMsg walk this one table with a register or an unregister callback, so a message
// added here is also removed again.
template <class F>
void EnemyViewMgr::EachMsg(F&& f) {
    f(SendType::InitEnemyView, Listener<&EnemyViewMgr::OnInitEnemyView>(this));
    f(SendType::EnemyHPChange, Listener<&EnemyViewMgr::OnEnemyHPChange>(this));
    f(SendType::CreateTapTip, Listener<&EnemyViewMgr::OnCreateTapTip>(this));
    f(SendType::CreateSoldierDamageTip, Listener<&EnemyViewMgr::OnCreateSoldierDamageTip>(this));
    f(SendType::ClearAllEnemyView, Listener<&EnemyViewMgr::OnClearAllEnemyView>(this));
    f(SendType::CreateEnemyBullet, Listener<&EnemyViewMgr::OnCreateEnemyBullet>(this));
    f(SendType::EnemyBeTapCountChange, Listener<&EnemyViewMgr::OnRefreshTipClick>(this));
    f(SendType::EnemyFightStateChange, Listener<&EnemyViewMgr::OnRefreshTipClick>(this));
    f(SendType::AirSupportHit, Listener<&EnemyViewMgr::OnAirSupportHit>(this));
}

void EnemyViewMgr::Init() {
    colorSoldier = ToolMgr::Instance().HexToColor("#F82727FF");
    colorTap = ToolMgr::Instance().HexToColor("#F82727FF");
    InitMsg();
}

void EnemyViewMgr::InitMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void EnemyViewMgr::ClearMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void EnemyViewMgr::Update() {
    for (auto& view : itemProxyList) view->Update();
    if (bossView) bossView->Update();
}

EnemyView* EnemyViewMgr::GetViewFromInfo(const EnemyInfo* info) const {
    if (!info) return nullptr;
    // State is tested as well as the pointer, so a released view is not returned even if it still
    // holds the robber it last showed.
    if (bossView && bossView->State == ItemState::InUse && bossView->enemyInfo == info) return bossView.get();
    for (const auto& view : itemProxyList)
        if (view->State == ItemState::InUse && view->enemyInfo == info) return view.get();
    return nullptr;
}

// The remainder keeps the id between 0 and 3: raid level 5 uses model 1, level 8 model 0.
int EnemyViewMgr::GetEnemyId() const { return EnemyMgr::Instance().EnemyAttackLevel() % 4; }

void EnemyViewMgr::RefreshList() {
    // A wave made again in place (a floor opened while it waits) reuses its robbers without clearing the views
    // first: free the models still bound, or a robber would be shown twice.
    for (auto& view : itemProxyList)
        if (view->State == ItemState::InUse) view->ClearData();
    if (bossView && bossView->State == ItemState::InUse) bossView->ClearData();
    auto& raid = EnemyMgr::Instance();
    FactoryInfo* factory = raid.FightFactotryInfo;
    if (!factory || !factory->IsUnlock() || !factory->IsCurrntChooseFactory()) return;
    FactoryView* factoryView = FactoryViewMgr::Instance().GetFactoryViewFromID(factory->FactoryID);
    if (!factoryView) return;
    // A copy, because the boss is erased from it below and the manager's own list must keep him.
    std::vector<EnemyInfo*> wave = raid.UseEnemyInfoList;
    for (auto it = wave.begin(); it != wave.end(); ++it) {
        if ((*it)->CurEnemyType != EnemyType::Boss) continue;
        EnemyInfo* boss = *it;
        // The erase invalidates the iterator, so the loop has to end at the break below.
        wave.erase(it);
        if (!bossView) {
            engine::SceneObject* go = ObjectPool::Instance().Get("Fight", "EnemyBoss", false);
            if (go) bossView = std::make_unique<EnemyView>(go);
        }
        if (bossView) bossView->SetData(boss, factoryView);
        break;
    }
    const int id = GetEnemyId();
    for (EnemyInfo* robber : wave) CreateEnemy(id, robber, factoryView);
}

EnemyView* EnemyViewMgr::CreateEnemy(int id, EnemyInfo* info, FactoryView* factoryView) {
    const std::string key = std::to_string(id);
    EnemyView* view = nullptr;
    // A free view fits only if it is the same model, which is told by the id appearing in its
    // object's name: id 2 takes a name containing "2". SetData must move the view out of None, or
    // the next robber of the wave would take it too.
    for (auto& v : itemProxyList)
        if (v->State == ItemState::None && v->ItemGO() && v->ItemGO()->name().find(key) != std::string::npos) {
            view = v.get();
            break;
        }
    if (!view) {
        engine::SceneObject* go = ObjectPool::Instance().Get("Fight", "Enemy" + key, false);
        if (!go) return nullptr;
        // The list holds unique_ptrs, so view pointers handed out earlier stay valid when it
        // grows.
        itemProxyList.push_back(std::make_unique<EnemyView>(go));
        view = itemProxyList.back().get();
    }
    view->SetData(info, factoryView);
    return view;
}

void EnemyViewMgr::RefreshTipClick() {
    // Views with no robber are skipped, and the boss is not visited.
    for (auto& view : itemProxyList)
        if (view->enemyInfo) view->CheckTapTeach();
}

void EnemyViewMgr::OnInitEnemyView(const Args&) { RefreshList(); }

void EnemyViewMgr::OnEnemyHPChange(const Args& args) {
    EnemyInfo* info = nullptr;
    if (!ArgAt(args, 0, info)) return;
    if (EnemyView* view = GetViewFromInfo(info)) view->RefreshHP();
}

void EnemyViewMgr::OnCreateTapTip(const Args& args) {
    EnemyInfo* info = nullptr;
    int damage = 0;
    if (!ArgAt(args, 0, info) || !ArgAt(args, 1, damage)) return;
    if (EnemyView* view = GetViewFromInfo(info)) view->CreateTipDamage(damage, colorTap);
}

void EnemyViewMgr::OnCreateSoldierDamageTip(const Args& args) {
    EnemyInfo* info = nullptr;
    int damage = 0;
    if (!ArgAt(args, 0, info) || !ArgAt(args, 1, damage)) return;
    if (EnemyView* view = GetViewFromInfo(info)) view->CreateTipDamage(damage, colorSoldier);
}

void EnemyViewMgr::OnClearAllEnemyView(const Args&) {
    for (auto& view : itemProxyList) view->ClearData();
    if (bossView) bossView->ClearData();
}

void EnemyViewMgr::OnCreateEnemyBullet(const Args& args) {
    EnemyInfo* shooter = nullptr;
    // The shooter is the second argument; the first is not read here.
    if (!ArgAt(args, 1, shooter)) return;
    if (EnemyView* view = GetViewFromInfo(shooter)) view->PlayATKAnim();
}

void EnemyViewMgr::OnRefreshTipClick(const Args&) { RefreshTipClick(); }

void EnemyViewMgr::OnAirSupportHit(const Args& args) {
    EnemyInfo* info = nullptr;
    if (!ArgAt(args, 0, info)) return;
    EnemyView* view = GetViewFromInfo(info);
    if (!view || !view->ItemGO()) return;
    ParticleMgr::Instance().CreateParticle(ParticleType::BloodExplosion,
                                           view->ItemGO()->transform().position() + glm::vec3(0.0f, kBloodRise, 0.0f));
}

}  // namespace game
