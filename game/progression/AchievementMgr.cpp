/*
 * Routes game messages to the achievements of the worlds they concern. Init groups the table rows
 * by world before it subscribes, so the handlers find infoDic filled. A product report reaches the
 * current world only, a world change closes what earlier worlds left open, and a save writes the
 * counts of all worlds. Clear has to name the same handlers on the same object as Init did.
 */
#include "game/progression/AchievementMgr.h"

#include "game/economy/FactoryMgr.h"

namespace game {

void AchievementMgr::Init() {
    InitDic();
    Send::RegisterMsg(SendType::SaveGame, Listener<&AchievementMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::WorldChange, Listener<&AchievementMgr::OnWorldChange>(this));
    Send::RegisterMsg(SendType::AddAchievement, Listener<&AchievementMgr::OnAddAchievement>(this));
}

void AchievementMgr::Clear() {
    Send::UnregisterMsg(SendType::SaveGame, Listener<&AchievementMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::WorldChange, Listener<&AchievementMgr::OnWorldChange>(this));
    Send::UnregisterMsg(SendType::AddAchievement, Listener<&AchievementMgr::OnAddAchievement>(this));
}

void AchievementMgr::InitDic() {
    // This destroys the achievements built before, so pointers handed out by GetInfo or
    // GetDataList end here.
    infoDic.clear();
    for (auto [index, row] : RefAchievement::cacheMap()) {
        AchievementInfo* info = GetInfo(row.WorldID);
        if (!info) {
            infoDic.emplace_back(row.WorldID, std::make_unique<AchievementInfo>(row.WorldID));
            info = infoDic.back().second.get();
        }
        info->AddData(&row);
    }
}

AchievementInfo* AchievementMgr::GetInfo(int worldID) const {
    for (auto& [id, info] : infoDic)
        if (id == worldID) return info.get();
    return nullptr;
}

float AchievementMgr::GetProfit(int worldID) const {
    AchievementInfo* info = GetInfo(worldID);
    return info ? info->TotalProfit() : 0.0f;
}

std::vector<AchievementData*> AchievementMgr::GetDataList() const {
    int curWorldID = FactoryMgr::Instance().CurWorldID();
    std::vector<AchievementData*> list;
    for (auto& [id, info] : infoDic) {
        if (id < curWorldID) continue;
        // Worlds from 103 on are listed only while they are the current one. In world 101 the list
        // holds 101 and 102 but not 103; in world 103 it holds 103 alone.
        if (id >= SHOW_AHEAD_WORLD_LIMIT && id != curWorldID) continue;
        for (auto& data : info->DataList()) list.push_back(data.get());
    }
    return list;
}

int AchievementMgr::GetCanCompleteCount() const {
    AchievementInfo* info = GetInfo(FactoryMgr::Instance().CurWorldID());
    if (!info) return 0;
    int count = 0;
    for (auto& data : info->DataList())
        if (data->CanComplete()) ++count;
    return count;
}

void AchievementMgr::Reset() {
    for (auto& [id, info] : infoDic) info->Reset();
}

void AchievementMgr::OnSaveGame(const Args&) {
    for (auto& [id, info] : infoDic)
        for (auto& data : info->DataList()) data->SaveData();
}

void AchievementMgr::OnWorldChange(const Args& args) {
    // The message carries the new world's start factory; the world is found from it. It goes out
    // before the current world changes, so the current world cannot be read here.
    int startFactoryID = 0;
    // Without a start factory the new world is unknown, so nothing is skipped.
    if (!ArgAt(args, 0, startFactoryID)) return;
    int newWorldID = FactoryMgr::Instance().GetWorldID(startFactoryID);
    for (auto& [id, info] : infoDic) {
        // A larger id counts as a later world: moving to 103 closes 101 and 102, while 103 and
        // beyond stay open.
        if (id >= newWorldID) continue;
        for (auto& data : info->DataList()) data->Skip();
    }
}

void AchievementMgr::OnAddAchievement(const Args& args) {
    AchievementType type{};
    int productID = 0;
    int value = 0;
    if (!ArgAt(args, 0, type) || !ArgAt(args, 1, productID) || !ArgAt(args, 2, value)) return;
    AchievementInfo* info = GetInfo(FactoryMgr::Instance().CurWorldID());
    if (!info) return;
    // Every achievement of the world gets the report; none is picked out here by type or product.
    for (auto& data : info->DataList()) data->AddValue(type, productID, value);
}

}  // namespace game
