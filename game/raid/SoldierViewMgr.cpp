/*
 * Connects fight messages to the guardian models. Init prepares the damage colour and registers
 * the handlers; each handler takes a guardian from the message, finds the view bound to it and
 * refreshes one aspect, doing nothing if there is no such view. CreateView binds a guardian to a
 * free view or makes a new one. The list owns the views and is never shortened, so a returned
 * pointer stays valid as long as the manager lives.
 */
#include "game/raid/SoldierViewMgr.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierView.h"

namespace game {

// Defined here, where SoldierView is a complete type, because destroying the list of unique_ptr
// needs its full definition.
SoldierViewMgr::SoldierViewMgr() = default;
SoldierViewMgr::~SoldierViewMgr() = default;

// The one table of messages and handlers, used for both registering and unregistering, so the two
// cannot drift apart.
template <class F>
void SoldierViewMgr::EachMsg(F&& f) {
    f(SendType::SoldierHPChange, Listener<&SoldierViewMgr::OnSoldierHPChange>(this));
    f(SendType::CreateSoldierBullet, Listener<&SoldierViewMgr::OnCreateSoldierBullet>(this));
    f(SendType::SoldierInfoExpChange, Listener<&SoldierViewMgr::OnSoldierInfoExpChange>(this));
    f(SendType::RefreshSoldierReliveTime, Listener<&SoldierViewMgr::OnRefreshSoldierReliveTime>(this));
    f(SendType::CreateEnemyDamageTip, Listener<&SoldierViewMgr::OnCreateEnemyDamageTip>(this));
}

void SoldierViewMgr::Init() {
    colorTip = ToolMgr::Instance().HexToColor("#1FA6FFFF");
    InitMsg();
}

void SoldierViewMgr::InitMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void SoldierViewMgr::ClearMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void SoldierViewMgr::Update() {
    const float dt = engine::Engine::current().clock().delta();
    // A view hidden by itself or by a parent is not stepped, so its emoji timer stands still
    // meanwhile.
    for (auto& view : soldierViewList)
        if (view->ItemGO() && view->ItemGO()->treeActive()) view->Update(dt);
}

SoldierView* SoldierViewMgr::CreateView(SoldierInfo* info, engine::SceneObject* parent) {
    if (!info) return nullptr;
    const std::string name = info->GetSoldierName();
    SoldierView* view = nullptr;
    // Looks for a released view first. The model's name need only contain the guardian's name, not
    // equal it.
    for (auto& v : soldierViewList)
        if (v->State == ItemState::None && v->ItemGO() && v->ItemGO()->name().find(name) != std::string::npos) {
            view = v.get();
            break;
        }
    if (!view) {
        engine::SceneObject* go = ObjectPool::Instance().Get("Fight", name, false);
        // Nothing has been added to the list yet, so a failed request leaves no empty view behind.
        // Callers must expect null.
        if (!go) return nullptr;
        soldierViewList.push_back(std::make_unique<SoldierView>(go));
        view = soldierViewList.back().get();
    }
    view->SetData(info, parent);
    return view;
}

// Released views are skipped; null means the guardian has no model at present.
SoldierView* SoldierViewMgr::GetViewFromInfo(const SoldierInfo* info) const {
    if (!info) return nullptr;
    for (const auto& view : soldierViewList)
        if (view->State == ItemState::InUse && view->CurSoldierInfo == info) return view.get();
    return nullptr;
}

void SoldierViewMgr::OnSoldierHPChange(const Args& args) {
    SoldierInfo* info = nullptr;
    if (!ArgAt(args, 0, info)) return;
    if (SoldierView* view = GetViewFromInfo(info)) view->RefreshHP();
}

void SoldierViewMgr::OnCreateSoldierBullet(const Args& args) {
    SoldierInfo* shooter = nullptr;
    if (!ArgAt(args, 0, shooter)) return;
    if (SoldierView* view = GetViewFromInfo(shooter)) view->PlayATKAnim();
}

void SoldierViewMgr::OnSoldierInfoExpChange(const Args& args) {
    SoldierInfo* info = nullptr;
    if (!ArgAt(args, 0, info)) return;
    if (SoldierView* view = GetViewFromInfo(info)) view->RefreshLevelTip();
}

void SoldierViewMgr::OnRefreshSoldierReliveTime(const Args& args) {
    SoldierInfo* info = nullptr;
    if (!ArgAt(args, 0, info)) return;
    // Updates the level hint too, since RefreshRelive ends by calling RefreshLevelTip.
    if (SoldierView* view = GetViewFromInfo(info)) view->RefreshRelive();
}

void SoldierViewMgr::OnCreateEnemyDamageTip(const Args& args) {
    SoldierInfo* info = nullptr;
    int damage = 0;
    // Both arguments are required: the guardian first, then the damage. If either is missing, no
    // number appears.
    if (!ArgAt(args, 0, info) || !ArgAt(args, 1, damage)) return;
    if (SoldierView* view = GetViewFromInfo(info)) view->CreateTipDamage(damage, colorTip);
}

}  // namespace game
