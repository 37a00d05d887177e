#pragma once

#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class FactoryInfo;
class FloorInfo;

// The features in the order they open: reaching one opens every earlier one too.
// clang-format off
#define STRATA_GUIDE_TYPES(X)                                                                                \
    X(None, 0) X(Collect, 1) X(FloorUpgrade, 2) X(Farm, 3) X(FlyReward, 4) X(Mission, 5) X(Spin, 6) X(Shop, 7) \
        X(Upgrade, 8) X(Achievenment, 9) X(Tip, 10) X(Map, 11)
// clang-format on
STRATA_DEFINE_ENUM(GuideType, STRATA_GUIDE_TYPES)

// Opens the game's features one after another as the first factory grows. It keeps one saved high-water mark:
// a feature is open once the mark has reached it. The mark only rises and survives a world reset.
class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr const char* GUIDE_OPEN_ID = "GUIDE_OPEN_ID";
    static constexpr int GUIDE_FACTORY_ID = 1;

    // Reads the mark, finds factory 1 and its floors 1 to 4 (so it runs after FactoryMgr.Init), then listens to
    // FactoryCoinChange, GoldChange, FloorUnlock and FloorUpgrade.
    void Init();
    // Stops listening.
    void Clear();

    bool IsGuideOpen(GuideType type) const { return static_cast<int>(m_guidID) >= static_cast<int>(type); }
    // Sets the mark as given, up or down, without a message.
    void OpenGuide(GuideType type) { SetGuideID(type); }

    GuideType GuideID() const { return m_guidID; }
    // Writes the mark under "GUIDE_OPEN_ID".
    void SetGuideID(GuideType value);

    int floorCount = 4;

private:
    // Raises the mark to `type` (saved) and sends GuildRefresh [type]; nothing when already there.
    void CheckGuide(GuideType type);
    FloorInfo* GetFloor(int floorID) const;

    void OnFactoryCoinChange(const Args& args);
    void OnGoldChange(const Args& args);
    void OnFloorUnlock(const Args& args);
    void OnFloorUpgrade(const Args& args);

    GuideType m_guidID = GuideType::None;
    FactoryInfo* factoryInfo = nullptr;
    // floor id 1..floorCount -> floor of factory 1.
    std::vector<std::pair<int, FloorInfo*>> floorDic;
};

}  // namespace game
