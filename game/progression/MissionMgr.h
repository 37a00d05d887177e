#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/MissionData.h"
#include "game/progression/MissionInfo.h"

namespace game {

// The three mission slots on offer, the queue of scripted missions from the mission table and the global
// progress counters they read. Progress arrives over the bus (MissionValueAdd); a claim pays diamonds and the
// slot is filled again at once: with the next scripted row, or a random goal sized from the current income.
class MissionMgr : public Singleton<MissionMgr> {
public:
    static constexpr int maxSelectMission = 3;

    // InitList, then InitMsg (what the start-up does).
    void Init();
    // Builds the rows from the table and the slots from the save, filling empty slots.
    void InitList();
    // Starts listening to MissionValueAdd.
    void InitMsg();
    // Stops listening.
    void Clear();

    // A progress report [MissionType type, double value, int factory id or 0].
    void MissionValueAdd(const Args& args);
    // The slot with that index, else null.
    MissionInfo* GetMissionInfo(int index) const;
    // The row with that id, else null.
    MissionData* GetMissionData(int missionID) const;
    // Fills `slot`: the first Idle row when its type is not on offer, else a random goal; left as it is when
    // no random type is free.
    void SetMissionInfo(MissionInfo& slot);
    // After `slot` was claimed: fills it, then every other empty slot, then RefreshMissionTip.
    void MissionComplete(MissionInfo& slot);
    // Counts the claimable slots; sends MissionTip when the count changed.
    void RefreshMissionTip();
    // World reset: counters "UnlockFactory" and "ReachFloor" to 0, every row Idle, every slot emptied and filled
    // again from the reset income.
    void Reset();

    int CompleteCount() const { return m_completeCount; }
    const std::vector<std::unique_ptr<MissionInfo>>& CurMissionList() const { return curMissionList; }
    const std::vector<std::unique_ptr<MissionData>>& MissionDataList() const { return missionDataList; }

    // The counter a scripted mission of `type` reads: the type's name, plus "_<factory>" for a factory's row.
    static std::string CounterKey(game::MissionType type, int factoryID);
    // A saved whole number kept as text (default 0; text that does not parse is logged and reads 0).
    static double GetCounter(std::string_view key);

    std::vector<game::MissionType> randomTypeList = {MissionType::PlayTime, MissionType::Earn, MissionType::Spend};

private:
    bool TypeOnOffer(game::MissionType type) const;
    void SetRandom(MissionInfo& slot);
    void FillSlots();

    std::vector<std::unique_ptr<MissionData>> missionDataList;  // table order
    std::vector<std::unique_ptr<MissionInfo>> curMissionList;   // slot order
    int m_completeCount = 0;
};

}  // namespace game
