/*
 * Builds a fixed grid of wells, one per factory and well number, in a single owning vector, and
 * hands out raw pointers through a per-factory map and a flat list for the current world. Init has
 * to run before any lookup succeeds. A NewWorld message rebuilds the flat list, Update advances
 * what is in it, and Reset walks the owning vector instead, so it also reaches wells outside the
 * current world.
 */
#include "game/economy/OilMgr.h"

#include "game/economy/FactoryMgr.h"

namespace game {

void OilMgr::Init() {
    wells.clear();
    oilDic.clear();
    for (int factoryID = 1; factoryID <= FactoryCount; ++factoryID) {
        auto& list = oilDic[factoryID];
        for (int oilID = 1; oilID <= oilCount; ++oilID) {
            wells.push_back(std::make_unique<OilInfo>(factoryID, oilID));
            // The raw pointer stays valid when the vector grows, because only the unique_ptr
            // moves, not the well.
            list.push_back(wells.back().get());
        }
    }
    SetCurrentOilList();
    InitMsg();
}

void OilMgr::InitMsg() { Send::RegisterMsg(SendType::NewWorld, Listener<&OilMgr::OnNewWorld>(this)); }

void OilMgr::ClearMsg() { Send::UnregisterMsg(SendType::NewWorld, Listener<&OilMgr::OnNewWorld>(this)); }

void OilMgr::OnNewWorld(const Args&) { SetCurrentOilList(); }

void OilMgr::SetCurrentOilList() {
    currentOilList.clear();
    const RefWorld* world = FactoryMgr::Instance().RefWorld;
    if (!world) return;
    for (int factoryID = world->StartFactory; factoryID <= world->EndFactory; ++factoryID) {
        auto it = oilDic.find(factoryID);
        if (it == oilDic.end()) continue;
        currentOilList.insert(currentOilList.end(), it->second.begin(), it->second.end());
    }
}

void OilMgr::Update() {
    // By index: a listener of a well's message may rebuild the list (a world change).
    for (size_t i = 0; i < currentOilList.size(); ++i) currentOilList[i]->Update();
}

void OilMgr::Reset() {
    for (auto& well : wells) well->Reset();
}

const std::vector<OilInfo*>* OilMgr::GetOilInfos(int factoryID) const {
    auto it = oilDic.find(factoryID);
    return it == oilDic.end() ? nullptr : &it->second;
}

OilInfo* OilMgr::GetOilInfoFromFloor(int factoryID, int floorID) const {
    if (floorID != 3 && floorID != 6 && floorID != 9) return nullptr;
    const auto* list = GetOilInfos(factoryID);
    if (!list) return nullptr;
    // Position 3 gives index 0, 6 gives 1 and 9 gives 2, which fits the three wells Init stores
    // per factory.
    return (*list)[floorID / 3 - 1];
}

}  // namespace game
