#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The currency bar at the top of the screen: cash and diamond balances with their add buttons (both open the
// shop), the settings button, and a close button that leaves the farm or closes the window that asked for it
// (the shop). It also draws the flying coins: on ShowFlyCoin a burst of icons appears at a point and flies to
// the matching balance. Its listeners exist only while it is open, so flying coins asked for while it is
// closed are not shown.
class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
    STRATA_COMPONENT(TopDataWindow)
public:
    static constexpr const char* kCoinIcon = "coin_02";
    static constexpr const char* kDiamondIcon = "diamond_00";
    static constexpr float kBurstRadius = 0.75f;
    static constexpr float kIconSize = 1.0f;

    engine::Ref<engine::ui::Text> txtCurrency;
    engine::Ref<engine::ui::Text> txtDiamond;
    engine::Ref<engine::ui::Image> imgCoin;
    engine::Ref<engine::ui::Image> imgDiamond;
    engine::Ref<engine::ui::Button> btnAddMoney;
    engine::Ref<engine::ui::Button> btnAddDiamond;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnSetting;
    std::string closeWindowName;                 // class name of the window the close button closes, or empty
    bool isFarm = false;                         // the farm scene is shown
    engine::Ref<engine::ui::RectTransform> Pos;  // anchor the farm moves over a scene point to aim at the bar
    engine::Ref<engine::ui::RectTransform> Root;

    // Both balances through the big-number text.
    void RefreshCurrency();

    // Button actions (public so scripted play can press them without a pointer).
    void OnAddMoneyClick();
    void OnAddDiamondClick();
    void OnSettingClick();
    void OnCloseClick();

protected:
    void InitCtrl() override;
    void OnPreOpen() override { RefreshCurrency(); }
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCurrencyChange(const Args& args);
    void OnShowFarm(const Args& args);
    void OnShowTopClose(const Args& args);
    void OnShowFlyCoin(const Args& args);
    // Close shown iff in the farm, settings iff not.
    void ShowFarmButtons();
};

}  // namespace game
