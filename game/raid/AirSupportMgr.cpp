/*
 * Ties raid messages to the helicopter. ShowAirSupport switches support on, CheckAirSupport places
 * the helicopter at the first floor, EnemyJumpComplete sends it after a robber, and either side's
 * win sends it away. The view is made at first need and then kept for later raids.
 */
#include "game/raid/AirSupportMgr.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/raid/AirSupportView.h"

namespace game {

// Defined here because the unique_ptr member needs the full AirSupportView type to destroy it, and
// the header only declares that type.
AirSupportMgr::AirSupportMgr() = default;
AirSupportMgr::~AirSupportMgr() = default;

// Init and Clear both walk this one list, so what is registered and what is unregistered cannot
// drift apart.
template <class F>
void AirSupportMgr::EachMsg(F&& f) {
    f(SendType::ShowAirSupport, Listener<&AirSupportMgr::OnShowAirSupport>(this));
    f(SendType::CheckAirSupport, Listener<&AirSupportMgr::OnCheckAirSupport>(this));
    f(SendType::EnemyJumpComplete, Listener<&AirSupportMgr::OnEnemyJumpComplete>(this));
    f(SendType::SoldierWin, Listener<&AirSupportMgr::OnRaidEnd>(this));
    f(SendType::EnemyWin, Listener<&AirSupportMgr::OnRaidEnd>(this));
}

void AirSupportMgr::Init() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void AirSupportMgr::Clear() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void AirSupportMgr::Update() {
    // Stops as soon as the flag falls; the helicopter's leave goes on without it, driven by
    // animation events and a tween.
    if (m_isAirSupport && itemView) itemView->Update(engine::Engine::current().clock().delta());
}

void AirSupportMgr::SetIsAirSupport(bool value) {
    // Set before sending, so a listener that asks IsAirSupport gets the new value.
    m_isAirSupport = value;
    Send::SendMsg(SendType::AirSupportChange);
}

void AirSupportMgr::CreateAirSupport() {
    if (!m_isAirSupport) return;
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    FloorInfo* first = factory ? factory->GetFirstFloor() : nullptr;
    if (!first) {
        engine::logError("Frist floor is null");
        return;
    }
    if (!itemView)
        itemView = std::make_unique<AirSupportView>(ObjectPool::Instance().Get("Fight", "AirSupport", false));
    itemView->SetData(first);
}

void AirSupportMgr::RecycleAirSupport() {
    // A helicopter already hidden is just cleared again. AirSupportChange goes out at each raid
    // end, even when support was never on.
    if (itemView) itemView->Recycle();
    SetIsAirSupport(false);
}

void AirSupportMgr::OnShowAirSupport(const Args&) {
    if (!m_isAirSupport) SetIsAirSupport(true);
}

void AirSupportMgr::OnCheckAirSupport(const Args&) {
    if (m_isAirSupport) CreateAirSupport();
}

void AirSupportMgr::OnEnemyJumpComplete(const Args& args) {
    FloorInfo* floor = nullptr;
    // A message that carries no floor as its first argument is ignored.
    if (!ArgAt(args, 0, floor)) return;
    if (itemView) itemView->FlyToFloor(floor, false);
}

void AirSupportMgr::OnRaidEnd(const Args&) { RecycleAirSupport(); }

}  // namespace game
