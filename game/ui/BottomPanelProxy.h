#pragma once

#include <map>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/Send.h"
#include "game/progression/GuideMgr.h"

namespace engine {
class ParticleSystem;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class GuideClickProxy;

// The lower half of the heads-up display: the collect button with the current factory's uncollected coin,
// the world navigation (previous, next, portal) and the feature buttons with their badges. It listens to the
// bus and its buttons only while the main window is open.
class BottomPanelProxy {
public:
    explicit BottomPanelProxy(engine::SceneObject* go);
    ~BottomPanelProxy();
    BottomPanelProxy(const BottomPanelProxy&) = delete;
    BottomPanelProxy& operator=(const BottomPanelProxy&) = delete;

    void OnOpen();
    void OnClose();
    // Shows or hides the whole panel.
    void ShowBtn(bool show);

    // The collect press: the waiting pile leaves, the current factory's coin (if any) goes to the wallet, then
    // FactoryCoinChange [FactoryID]. The button and the scenario action both come here; the open panel adds
    // its particle burst and hides the collect hand.
    static void CollectCurrentFactory();
    // The panel of the open main window, whose buttons take presses; null while the main window is closed.
    static BottomPanelProxy* Open() { return open_; }

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::Transform* Trans() const { return trans_; }

    engine::ui::Text* txtCoin = nullptr;
    engine::ui::Text* txtMissionTip = nullptr;
    engine::ui::Text* txtAchTip = nullptr;
    engine::ui::Text* txtRestWorldLevel = nullptr;
    engine::ui::Text* txtShopTip = nullptr;
    engine::SceneObject* achTipTR = nullptr;
    engine::ParticleSystem* psCoin = nullptr;
    engine::SceneObject* missionTipTR = nullptr;
    engine::SceneObject* imgResetWorldTR = nullptr;
    engine::SceneObject* shopTipTR = nullptr;
    engine::ui::Button* btnShop = nullptr;
    engine::ui::Button* btnMission = nullptr;
    engine::ui::Button* btnCollect = nullptr;
    engine::ui::Button* btnNext = nullptr;
    engine::ui::Button* btnPre = nullptr;
    engine::ui::Button* btnPortal = nullptr;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::ui::Button* btnAchievement = nullptr;
    // The guide marker of each step on this panel.
    std::map<GuideType, GuideClickProxy*> GuideDic;

    void Refresh();
    void RefreshResetWorld();
    void RefreshMissionTip();
    void RefreshAchievement();
    void RefreshFactoryCoin();
    void RefreshWorldBtn();
    void SetTipActive(bool show);
    void HideGuide(GuideType type);

private:
    void AddButtons();
    void RemoveButtons();
    void OnCollected();
    void OnBtnPre();
    void OnBtnNext();
    void OnBtnPortal();

    void OnMissionTip(const Args&) { RefreshMissionTip(); }
    void OnFloorUnlock(const Args&) { RefreshWorldBtn(); }
    void OnFactoryChange(const Args&);
    void OnUnlockAllView(const Args&);
    void OnFactoryCoinChange(const Args&) { RefreshFactoryCoin(); }
    void OnAchievementChange(const Args&) { RefreshAchievement(); }
    void OnEnemyFightStateChange(const Args& args);
    void OnResetWorldLevelChange(const Args&) { RefreshResetWorld(); }
    void OnNewWorld(const Args&) { RefreshMissionTip(); }
    template <class F>
    void EachMsg(F&& f);

    engine::SceneObject* itemGO_ = nullptr;
    engine::Transform* trans_ = nullptr;

    static BottomPanelProxy* open_;  // the panel of the open main window, if any
};

}  // namespace game
