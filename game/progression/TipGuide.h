#pragma once

#include "game/core/Send.h"
#include "game/progression/TipGroup.h"

namespace game {

class TipGuideInfo;

// The hints: the first 30 s after tips start, then at most one every 120 s, never the same hint twice in a row,
// at most two out at once.
class TipGuide : public TipGroup {
public:
    static constexpr float kRandomTime = 120.0f;

    void Init() override;
    void Clear() override;
    void InitDic() override;
    void m_Update() override;
    // Some hint is still to be shown.
    bool IsCanShow() const;
    // Once no hint is left to show, offers again those opened only once.
    void OnTryResetTipGuide(const Args&);

    // The clocks of the tips add frame times up in double: the first hint's wait and this clock's first offer
    // both end 30 s after tips start, and must end in the same frame.
    double curRandomTime = 90.0;
    TipGuideInfo* lastGuideInfo = nullptr;
};

}  // namespace game
