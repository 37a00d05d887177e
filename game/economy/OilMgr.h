#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/economy/OilInfo.h"

namespace game {

// The oil wells of every factory (three each, on floor positions 3, 6 and 9). Only the wells of the current
// world's factories advance; the others keep their counts frozen.
class OilMgr : public Singleton<OilMgr> {
public:
    static constexpr int FactoryCount = 30;
    static constexpr int oilCount = 3;

    // Creates the wells of factories 1..30 from the save, picks the current world's, listens to NewWorld.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void OnNewWorld(const Args& args);
    // The wells of the factories StartFactory..EndFactory of the current world row, in factory order; empty
    // without a world row.
    void SetCurrentOilList();
    void Update();
    // World reset: every well of every factory back to Lock.
    void Reset();

    // The factory's three wells in well order, or null for an unknown factory.
    const std::vector<OilInfo*>* GetOilInfos(int factoryID) const;
    // Callers pass the floor's grind rate (its position 1..10): 3, 6 and 9 hold wells 1, 2 and 3; other
    // positions and unknown factories have none.
    OilInfo* GetOilInfoFromFloor(int factoryID, int floorID) const;

    const std::map<int, std::vector<OilInfo*>>& OilDic() const { return oilDic; }
    const std::vector<OilInfo*>& CurrentOilList() const { return currentOilList; }

private:
    std::vector<std::unique_ptr<OilInfo>> wells;  // owns every well
    std::map<int, std::vector<OilInfo*>> oilDic;
    std::vector<OilInfo*> currentOilList;
};

}  // namespace game
