#pragma once

#include <memory>
#include <vector>

#include "game/progression/TipInfo.h"

namespace game {

// One family of tips with its own clock and its own limit of tips out at once. Owns its tips, in table order.
class TipGroup {
public:
    TipGroup() = default;
    virtual ~TipGroup() = default;
    TipGroup(const TipGroup&) = delete;
    TipGroup& operator=(const TipGroup&) = delete;

    virtual void Init() {
        InitDic();
        InitMsg();
    }
    virtual void Clear() { ClearMsg(); }
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitDic() {}
    virtual void m_Update() {}
    // Offers one of the tips that can be used, picked uniformly.
    virtual void RandomTip();
    virtual void ChangeShowCount(int count) { curShowCount += count; }
    virtual void Reborn() {}

    std::vector<std::unique_ptr<TipInfo>> infoList;
    // The group's tips out now.
    int curShowCount = 0;
    int maxShowCount = 2;
};

}  // namespace game
