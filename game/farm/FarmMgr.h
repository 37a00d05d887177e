#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/farm/FarmCollectData.h"
#include "game/farm/FarmFactoryInfo.h"

namespace game {

// The farm's progress: the conveyor, the sites and their tracks, the decorations bought and the collect pile
// the production chain fills. It owns no scene objects: the farm's views read it, call it and hear its
// messages.
class FarmMgr : public Singleton<FarmMgr> {
public:
    static constexpr const char* FARM_CONVEYOR_LEVEL = "FARM_CONVEYOR_LEVEL";
    static constexpr const char* FARM_COLLECT_COUNT = "FARM_COLLECT_COUNT";
    static constexpr const char* FARM_COLLECT_DIAMOND = "FARM_COLLECT_DIAMOND";
    static constexpr const char* FARM_COLLECT_GOLD = "FARM_COLLECT_GOLD";
    static constexpr const char* UNLOCK_FRAM_DECORATION_COUNT = "UNLOCK_FRAM_DECORATION_COUNT";
    // Seconds of play with a site unlocked before a diamond waits to ride on the next mineral.
    static constexpr float AddDiamondTime = 120.0f;
    // Conveyor segments the farm scene holds, until the scene says otherwise: three per site.
    static constexpr int kDefaultConveyorSegments = 9;

    // Reads the saved progress, builds one site per farm-animal row and listens for delivered minerals and the
    // site window's close.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // The diamond clock.
    void Update();
    // Empties the pile (all three values written); everything else of the farm stays.
    void Reset();

    int ConveyorLevel() const { return m_conveyorLevel; }
    // Stores, writes and sends ConveyorLevelChange.
    void SetConveyorLevel(int v);
    int CollectCount() const { return m_collectCount; }
    void SetCollectCount(int v);
    float FarmCollectDiamond() const { return m_farmCollectDiamond; }
    void SetFarmCollectDiamond(float v);
    double FarmCollectGold() const { return m_farmCollectGold; }
    // Written as en-US decimal text.
    void SetFarmCollectGold(double v);
    int DecorationCount() const { return m_decorationCount; }
    void SetDecorationCount(int v);

    // Diamonds for the next segment: level x 2 + 2.
    int GetConveyorCost() const { return m_conveyorLevel * 2 + 2; }
    bool IsCanUnlockConveyor() const;
    // Buys the next segment with diamonds; false (nothing changed) when they fall short.
    bool TryUnlockConveyor();
    // The next segment for a watched ad.
    void TryFreeUnlockConveyor();
    // The scene has a segment for the next level: a purchase is offered.
    bool HasConveyorSegmentLeft() const { return m_conveyorLevel < conveyorSegments; }

    int GetDecorationUnlockCost() const { return 1; }
    bool TryUnlockDecoration();

    FarmFactoryInfo* GetFarmFactoryInfoFromID(int id) const;
    bool IsUnlcokFarmFactory() const;
    FarmCollectData GetFarmCollectData() const { return farmCollectData; }
    // Pays out the pile; the flying icons start at `flyStart` (the top bar's anchor over the pile).
    void Collect(const glm::vec3& flyStart);
    // The farm badge: something on the farm can be bought with the diamonds at hand.
    bool CanUnlockOrUpgrade() const;

    // The sites in table order.
    std::vector<std::unique_ptr<FarmFactoryInfo>> farmFactoryInfoDic;
    // The copy of the pile a collect pays out of and the pile view reads.
    FarmCollectData farmCollectData;
    bool IsUnlockFarmFactory = false;
    bool isAddDiamond = false;
    float curTime = 0.0f;
    // Set by the farm scene from its template.
    int conveyorSegments = kDefaultConveyorSegments;

private:
    void OnAddCollectFarmDropView(const Args& args);
    void OnFarmFactoryWinClose(const Args& args);
    void AddConveyorLevel();
    void RefreshCollectData();

    int m_conveyorLevel = 0;
    int m_collectCount = 0;
    float m_farmCollectDiamond = 0.0f;
    double m_farmCollectGold = 0.0;
    int m_decorationCount = 0;
};

}  // namespace game
