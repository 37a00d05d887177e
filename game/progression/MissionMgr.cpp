/*
 * Decides what each mission slot offers and feeds it progress. InitList builds the rows, then the
 * slots; an empty slot goes through SetMissionInfo, which takes the head of the queue or falls
 * back to SetRandom. Reports reach MissionValueAdd, which updates the global counters first and
 * the slots second, because scripted slots read those counters. A claim comes back from
 * MissionInfo through MissionComplete, which refills and recounts.
 */
#include "game/progression/MissionMgr.h"

#include <algorithm>

#include "engine/core/Enum.h"
#include "engine/core/Numeric.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefMission.h"
#include "game/core/LocalSave.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"

namespace game {

void MissionMgr::Init() {
    // The lists come before the listener, so no report meets half-built slots.
    InitList();
    InitMsg();
}

void MissionMgr::InitList() {
    // Rows come before slots, as a slot finds its row by id while it is constructed. The rows keep
    // pointers into the table, which must therefore stay in place.
    missionDataList.clear();
    curMissionList.clear();
    auto& table = RefMission::cacheMap();
    for (size_t i = 0; i < table.size(); ++i)
        missionDataList.push_back(std::make_unique<MissionData>(&table.at(i).second));
    FillSlots();
    RefreshMissionTip();
}

void MissionMgr::FillSlots() {
    // Each slot is filled before the next is read, so a later slot sees the types the earlier ones took.
    for (int i = 0; i < maxSelectMission; ++i) {
        // The slot joins the list only after it is filled, so its own old type cannot block the
        // choice.
        auto slot = std::make_unique<MissionInfo>(i);
        if (slot->TargetValue() == 0) SetMissionInfo(*slot);
        curMissionList.push_back(std::move(slot));
    }
}

void MissionMgr::InitMsg() {
    Send::RegisterMsg(SendType::MissionValueAdd, Listener<&MissionMgr::MissionValueAdd>(this));
}

void MissionMgr::Clear() {
    Send::UnregisterMsg(SendType::MissionValueAdd, Listener<&MissionMgr::MissionValueAdd>(this));
}

std::string MissionMgr::CounterKey(game::MissionType type, int factoryID) {
    std::string key(engine::enumName(type));
    // Factory 2 with ReachFloor gives "ReachFloor_2"; factory 0 gives "ReachFloor".
    if (factoryID != 0) key += "_" + std::to_string(factoryID);
    return key;
}

double MissionMgr::GetCounter(std::string_view key) {
    const std::string text = LocalSave::GetString(key, "0");
    auto value = engine::text::parseDouble(text);
    if (!value) {
        engine::logError(std::string(key) + " parse error: " + text);
        return 0.0;
    }
    return *value;
}

namespace {
void SetCounter(const std::string& key, double value) {
    // Stored as text without decimals, which also holds totals beyond the range of an int.
    LocalSave::SetString(key, engine::text::formatNumber(engine::roundHalfEven(value), "0"));
}
}  // namespace

MissionInfo* MissionMgr::GetMissionInfo(int index) const {
    for (auto& slot : curMissionList)
        if (slot->MissionIndex == index) return slot.get();
    return nullptr;
}

MissionData* MissionMgr::GetMissionData(int missionID) const {
    for (auto& data : missionDataList)
        if (data->refMission && data->refMission->MissionId == missionID) return data.get();
    return nullptr;
}

// A finished but unclaimed mission still occupies its type.
bool MissionMgr::TypeOnOffer(game::MissionType type) const {
    return std::any_of(curMissionList.begin(), curMissionList.end(),
                       [type](const std::unique_ptr<MissionInfo>& s) { return s->MissionType() == type; });
}

void MissionMgr::SetMissionInfo(MissionInfo& slot) {
    auto idle = std::find_if(missionDataList.begin(), missionDataList.end(),
                             [](const std::unique_ptr<MissionData>& d) { return d->State() == MissionState::Idle; });
    // The table is a queue: when its head's type is already on offer, no later row jumps ahead of it.
    if (idle != missionDataList.end() && !TypeOnOffer((*idle)->refMission->MissionType)) {
        MissionData& data = **idle;
        // Saved as Doing at once, so the search for the next slot passes this row by.
        data.SetState(MissionState::Doing);
        slot.missionData = &data;
        slot.SetDataID(data.refMission->MissionId);
        slot.SetCurValue(0);
        // Replaces the 0 with the counter's present value, so a row can be claimable from the
        // start: a counter at 5 already meets a condition of 3.
        slot.LoadScripted();
        return;
    }
    SetRandom(slot);
}

void MissionMgr::SetRandom(MissionInfo& slot) {
    const double income = FactoryMgr::Instance().FactorysPerSecondIncome;
    std::vector<game::MissionType> candidates;
    for (auto type : randomTypeList) {
        // Without income the target would be 0, which reads as an empty slot.
        if (income == 0 && (type == MissionType::Earn || type == MissionType::Spend)) continue;
        if (TypeOnOffer(type)) continue;
        candidates.push_back(type);
    }
    // The slot stays as it is; if its type is Null, a later MissionComplete tries it again.
    if (candidates.empty()) return;
    auto& tool = ToolMgr::Instance();
    const game::MissionType type = candidates[static_cast<size_t>(tool.Range(0, static_cast<int>(candidates.size())))];
    // A larger k asks for more and pays more. With k = 2 and income 100, play time asks 6 minutes,
    // Earn or Spend 100 x 3 x 600 = 180000, and the reward is 4.
    const int k = tool.RangeWithMax(1, 4);
    slot.missionData = nullptr;
    slot.SetMissionType(type);
    // Earn and Spend ask for (k + 1) x 10 minutes of the current income; play time is counted in minutes.
    slot.SetTargetValue(type == MissionType::PlayTime ? k + 4 : income * (k + 1) * 10 * 60);
    slot.SetReward(k + 2);
    slot.SetCurValue(0);
}

void MissionMgr::MissionValueAdd(const Args& args) {
    // Progress of a world about to be reset must not count.
    if (ResetWorldMgr::Instance().IsReset) return;
    game::MissionType type = MissionType::Null;
    double value = 0.0;
    int factoryID = 0;
    // A report with an argument that cannot be read is dropped before any counter changes.
    if (!ArgAt(args, 0, type) || !ArgAt(args, 1, value) || !ArgAt(args, 2, factoryID)) return;

    if (type == MissionType::UnlockFactory) {
        const std::string key = CounterKey(type, 0);
        // Counts reports and ignores their value: 3 becomes 4.
        SetCounter(key, GetCounter(key) + 1);
    } else if (type == MissionType::ReachFloor || type == MissionType::ReachFloorAny) {
        // These counters hold the highest floor reached.
        const std::string key = CounterKey(type, factoryID);
        // A report of 3 after one of 5 leaves 5.
        if (value > GetCounter(key)) SetCounter(key, value);
    }
    for (auto& slot : curMissionList) {
        if (slot->MissionType() != type) continue;
        // Slots are matched by type alone, yet a report for another factory does no harm here: the
        // scripted slot rereads its own counter. A random goal adds the reported amount.
        if (slot->missionData)
            slot->ReloadCounter();
        else
            slot->SetCurValue(slot->CurValue() + value);
    }
    Send::SendMsg(SendType::MissionValueChange);
    RefreshMissionTip();
}

void MissionMgr::MissionComplete(MissionInfo& slot) {
    // The claimed slot chooses first; slots left empty earlier then try again, as the claim may
    // have freed a type or moved the queue on.
    SetMissionInfo(slot);
    for (auto& other : curMissionList)
        if (other.get() != &slot && other->MissionType() == MissionType::Null) SetMissionInfo(*other);
    RefreshMissionTip();
}

void MissionMgr::RefreshMissionTip() {
    const int count =
        static_cast<int>(std::count_if(curMissionList.begin(), curMissionList.end(),
                                       [](const std::unique_ptr<MissionInfo>& s) { return s->CanComplete(); }));
    // Only the number is compared: if a claimed slot's new mission is claimable at once, the count
    // stays equal and no message goes out.
    if (count == m_completeCount) return;
    m_completeCount = count;
    Send::SendMsg(SendType::MissionTip);
}

void MissionMgr::Reset() {
    LocalSave::SetString(CounterKey(MissionType::UnlockFactory, 0), "0");
    LocalSave::SetString(CounterKey(MissionType::ReachFloor, 0), "0");
    for (auto& data : missionDataList) data->Reset();
    // All slots are emptied before one is refilled, or old types would still count as on offer.
    // Counters and rows are reset earlier because the refill reads both.
    for (auto& slot : curMissionList) slot->Clear();
    // The slots are rebuilt in place, so whoever shows them keeps valid slots.
    for (auto& slot : curMissionList) {
        slot->RefreshData();
        if (slot->TargetValue() == 0) SetMissionInfo(*slot);
    }
    RefreshMissionTip();
}

}  // namespace game
