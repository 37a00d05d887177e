#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/windows/CEOView.h"

namespace game {

// The CEO hiring window: every CEO's cell, and while one is still unhired a hire button whose price grows
// with each hire. Nothing in the game opens it.
class CEOWindow : public BaseWindowWrapper<CEOWindow> {
    STRATA_COMPONENT(CEOWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* hire = nullptr;
    engine::ui::Button* btnHire = nullptr;
    engine::ui::Text* txtHireCost = nullptr;
    engine::SceneObject* viewPrefab = nullptr;
    std::vector<std::unique_ptr<CEOView>> viewList;

    void RefreshView();
    void OnHireClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override { RefreshView(); }

private:
    void OnCEOUpgrade(const Args&) { RefreshView(); }
};

}  // namespace game
