#pragma once

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/TipGift.h"
#include "game/progression/TipGuide.h"
#include "game/progression/TipNews.h"

namespace game {

// Offers the small tip buttons of the main screen once the guide has opened tips: gifts (and dropped antiques),
// hints and news, each family on its own clock and with its own limit. A tip offered goes out as ShowTip; the
// window its button opens hands it back when it closes.
class TipMgr : public Singleton<TipMgr> {
public:
    void Init();
    void Clear();
    // One frame of the three families' clocks, once the guide has opened tips.
    void Update();
    // No gift and no hint is out.
    bool CanShowNews() const { return tipGift.curShowCount == 0 && tipGuide.curShowCount == 0; }

    TipGift tipGift;
    TipGuide tipGuide;
    TipNews tipNews;

private:
    void OnFloorUpgrade(const Args&) {}
    void OnResearchRefresh(const Args&) {}
    void OnReborn(const Args&);
    bool registered_ = false;
};

}  // namespace game
