/*
 * Owns the farm sites' chains and drives them with the engine clock's frame time. Init builds the
 * chains before it registers for messages, so the handlers find them ready. ShowFarm sets the flag
 * passed to each chain's Update, and an upgrade message is routed to the chain of the site it
 * names.
 */
#include "game/farm/FarmChainMgr.h"

#include "engine/Engine.h"
#include "game/farm/FarmMgr.h"

namespace game {

void FarmChainMgr::Init() {
    chains.clear();
    // Chains keep a plain pointer to their site, so FarmMgr's sites must be filled in before this
    // and outlive the chains.
    for (auto& site : FarmMgr::Instance().farmFactoryInfoDic) chains.push_back(std::make_unique<FarmChain>(site.get()));
    InitMsg();
}

void FarmChainMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowFarm, Listener<&FarmChainMgr::OnShowFarm>(this));
    Send::RegisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmChainMgr::OnRefreshFarmUpgradeLevel>(this));
}

void FarmChainMgr::ClearMsg() {
    // Must mirror InitMsg, with the same message and handler pairs.
    Send::UnregisterMsg(SendType::ShowFarm, Listener<&FarmChainMgr::OnShowFarm>(this));
    Send::UnregisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmChainMgr::OnRefreshFarmUpgradeLevel>(this));
}

void FarmChainMgr::Update() {
    const float dt = engine::Engine::current().clock().delta();
    for (auto& chain : chains) chain->Update(dt, isShown);
}

FarmChain* FarmChainMgr::GetChain(const FarmFactoryInfo* site) const {
    for (auto& chain : chains)
        if (chain->Site() == site) return chain.get();
    return nullptr;
}

void FarmChainMgr::OnShowFarm(const Args& args) {
    bool show = false;
    if (!ArgAt(args, 0, show)) return;
    // Only the change from shown to hidden drops the products; a repeated hide does nothing more.
    if (isShown && !show)
        for (auto& chain : chains) chain->ClearData();
    isShown = show;
}

void FarmChainMgr::OnRefreshFarmUpgradeLevel(const Args& args) {
    FarmFactoryInfo* site = nullptr;
    if (!ArgAt(args, 0, site)) return;
    if (auto* chain = GetChain(site)) chain->RefreshLevel();
}

}  // namespace game
