#pragma once

#include "game/core/Send.h"
#include "game/progression/TipGroup.h"

namespace game {

// The news: the first 30 s after tips start, then at most one every 180 s, one at a time, and only while no
// gift or hint is out.
class TipNews : public TipGroup {
public:
    static constexpr float kSpawnTime = 180.0f;

    void Init() override;
    void Clear() override;
    void InitDic() override;
    void m_Update() override;
    void RandomTip() override;
    // Some news item is still to be shown.
    bool IsCanShow() const;
    // Once no item is left to show, offers again those opened only once.
    void OnTryResetTipNew(const Args&);

    double curTime = 150.0;
};

}  // namespace game
