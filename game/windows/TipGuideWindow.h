#pragma once

#include "engine/ui/Text.h"
#include "game/progression/TipInfo.h"
#include "game/ui/TipInfoWindow.h"

namespace game {

class TipGuideInfo;

// The hint a hint tip opens: a short text and a button that leads to its feature (research, shop, spin) or
// only closes.
class TipGuideWindow : public TipInfoWindow<TipGuideWindow> {
    STRATA_COMPONENT(TipGuideWindow)
public:
    // Keeps the hint; the tip button opens the window next.
    void SetData(TipInfo* _tipInfo);
    void Refresh() override;
    void OnOKClick() override;
    void OnCloseClick() override;

    TipGuideInfo* tipGuideInfo = nullptr;
    engine::ui::Text* txtDesc = nullptr;

protected:
    void InitCtrl() override;
    void OnPreClose() override;
};

}  // namespace game
