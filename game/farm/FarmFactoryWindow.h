#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/farm/FarmFactoryItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class FarmFactoryInfo;
class RefFarmUpgrade;

// The upgrade window of one farm site: a row per track (drill, factory, car) with its level, speed bonus and
// diamond price. A bought level redraws every row, since the diamonds left may no longer cover another. Closing
// the window lets the level-up effects of the tracks bought meanwhile play.
class FarmFactoryWindow : public BaseWindowWrapper<FarmFactoryWindow> {
    STRATA_COMPONENT(FarmFactoryWindow)
public:
    // Fills the rows for `site`; the caller opens the window first.
    void SetData(FarmFactoryInfo& site);
    void OnBtnCloseClick();
    // The row showing `type`, or null when none was ever made.
    FarmFactoryItemView* ItemView(FactoryUpgradeType type) const;

    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* upgradeRoot = nullptr;
    engine::SceneObject* itemPrefab = nullptr;
    // The rows in the order they were first made (the layout's order), each under its track; reused for every
    // site.
    std::vector<std::pair<FactoryUpgradeType, std::unique_ptr<FarmFactoryItemView>>> itemViewDic;
    std::map<FactoryUpgradeType, const RefFarmUpgrade*> refDataDic;

protected:
    void InitCtrl() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnRefreshUpgradeLevel(const Args&);

    static constexpr int kCloseListener = 1;
};

}  // namespace game
