#pragma once

#include <vector>

#include "game/config/RefEnums.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AchievementData;
class RecyclingList;

// The achievement window: a scrolling list of the achievements of the current world (and, early on, of the
// worlds after it), each with its bonus, count and claim button. A claim shows a pop-up with the bonus won;
// its OK button may be followed by an interstitial. The list is taken fresh on every opening.
class AchievementWindow : public BaseWindowWrapper<AchievementWindow> {
    STRATA_COMPONENT(AchievementWindow)
public:
    // The pop-up for a claim worth `profit`; it redraws the rows in view.
    void ShowComplete(FactoryType type, float profit);
    void OnOKClick();
    void OnCloseClick();

    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* achievementPrefab = nullptr;
    RecyclingList* circularScroll = nullptr;
    engine::ui::ScrollRect* SR = nullptr;
    std::vector<AchievementData*> dataList;
    engine::SceneObject* completePanel = nullptr;
    engine::ui::Text* txtTip = nullptr;
    engine::ui::Button* btnOK = nullptr;

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // Fills cell `row` (rows count from 1) with entry row - 1.
    void ScrollCallBack(engine::SceneObject* cell, int row);

    static constexpr int kCloseListener = 1;
    static constexpr int kOKListener = 2;
};

}  // namespace game
