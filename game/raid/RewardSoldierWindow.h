#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Send.h"
#include "game/raid/RewardSoliderView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The nine-chest key game: each key opens a chest that gives EXP to a random guardian, and the ninth holds the
// best reward shown at the top. An ad refills the keys. Nothing in the game opens it.
class RewardSoldierWindow : public BaseWindowWrapper<RewardSoldierWindow> {
    STRATA_COMPONENT(RewardSoldierWindow)
public:
    static constexpr const char* kName = "RewardSoldierWindow";
    static constexpr int kChestCount = 9;

    static bool IsOpen();
    void RefreshKey();
    void OnAdClick();
    // Collect and Close: back to the guardian list.
    void OnCollectClick();

    engine::SceneObject* chestTemplate = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnAdKey = nullptr;
    engine::ui::Button* btnCollect = nullptr;
    engine::ui::Image* imgBest = nullptr;
    engine::SceneObject* keyRoot = nullptr;
    std::vector<engine::SceneObject*> keyList;
    std::vector<std::unique_ptr<RewardSoliderView>> itemProxyList;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;

private:
    void OnOpenChest(const Args& args);
    void OnRefreshRewardChest(const Args&) { RefreshKey(); }
};

}  // namespace game
