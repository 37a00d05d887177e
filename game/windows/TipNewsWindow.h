#pragma once

#include "engine/ui/Text.h"
#include "game/progression/TipInfo.h"
#include "game/ui/TipInfoWindow.h"

namespace game {

class TipNewsInfo;

// The news item a news tip opens: a title and a text.
class TipNewsWindow : public TipInfoWindow<TipNewsWindow> {
    STRATA_COMPONENT(TipNewsWindow)
public:
    // Keeps the item; the tip button opens the window next.
    void SetData(TipInfo* _tipInfo);
    void Refresh() override;
    void OnOKClick() override;
    void OnCloseClick() override;

    TipNewsInfo* tipNewsInfo = nullptr;
    engine::ui::Text* txtNewsTitle = nullptr;
    engine::ui::Text* txtNewsDesc = nullptr;

protected:
    void InitCtrl() override;
    void OnPreClose() override;
};

}  // namespace game
