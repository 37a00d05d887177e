/*
 * Declares a panel that finds its controls once and afterwards only toggles and relabels them. The
 * owner drives it in the order OnPreOpen, OnOpen, then OnClose, with Update passing on to the
 * timer panel. The Refresh methods hold the visibility rules, and the private On handlers choose
 * which of them to run for a message, many in a single line here. Controls are plain pointers into
 * the scene and may be null, while the two side panel proxies are owned.
 */
#pragma once

#include <map>
#include <memory>

#include "engine/core/SceneObject.h"
#include "game/core/Send.h"
#include "game/progression/GuideMgr.h"
#include "game/ui/TimePanelProxy.h"
#include "game/ui/TipPanelProxy.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class GuideClickProxy;

class DrillInfo;

// The upper half of the heads-up display: spin, new floor, guardians, farm, raid, new drill and show-robbers
// buttons, and the timer and tip panels on its left. It listens to the bus and its buttons only while the
// main window is open.
class TopPanelProxy {
public:
    explicit TopPanelProxy(engine::SceneObject* go);
    // Bus and button listeners are registered with this object's address, so a copy would share
    // the controls without being registered itself.
    TopPanelProxy(const TopPanelProxy&) = delete;
    TopPanelProxy& operator=(const TopPanelProxy&) = delete;

    // Chooses the drill before opening; OnOpen relies on it and does not refresh the drill button.
    void OnPreOpen() { SetNextDrill(); }
    void OnOpen();
    void OnClose();
    void Update() {
        if (timePanel) timePanel->Update();
    }
    // Shows or hides the whole panel.
    void ShowBtn(bool show);

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::Transform* Trans() const { return trans_; }

    engine::ui::Button* btnSpin = nullptr;
    engine::ui::Button* btnFarmBuild = nullptr;
    engine::SceneObject* farmBuildTip = nullptr;
    engine::ui::Button* btnNewDrill = nullptr;
    engine::ui::Button* btnFight = nullptr;
    engine::ui::Button* btnSecurity = nullptr;
    engine::ui::Text* txtFightTime = nullptr;
    engine::ui::Text* txtNewDrillTime = nullptr;
    engine::ui::Text* txtNewDrillComplete = nullptr;
    engine::SceneObject* timePanelGO = nullptr;
    engine::SceneObject* tipPanelGO = nullptr;
    std::unique_ptr<TimePanelProxy> timePanel;
    std::unique_ptr<TipPanelProxy> tipPanel;
    engine::SceneObject* upgradeTipGO = nullptr;
    engine::SceneObject* newDrillTipGO = nullptr;
    engine::ui::Button* btnNewFloor = nullptr;
    engine::ui::Button* btnShowEnemey = nullptr;
    // Borrowed from the drill manager. Null before the first SetNextDrill, when there is no next
    // drill, and after the new-drill animation starts.
    DrillInfo* nextDrillInfo = nullptr;
    // The guide marker of each step on this panel.
    std::map<GuideType, GuideClickProxy*> GuideDic;

    void RefreshNewFloorTip();
    void RefreshBtnShowEnemy();
    void RefreshEnemy();
    void RefreshShowEnemyTime();
    void ShowFightBtn();
    void RefreshSoldier();
    void RefreshFarmBuildTip();
    void RefreshUpgradeTip();
    void SetNextDrill();
    void RefreshDrill();
    // Sets only the two labels. RefreshDrill decides whether the button that holds them is shown,
    // then calls this.
    void RefreshDrillTime(DrillInfo* drill);
    void SetTipActive(bool show);

private:
    void AddButtons();
    void RemoveButtons();
    template <class F>
    void EachMsg(F&& f);

    void OnFloorUnlock(const Args&);
    void OnWorldChange(const Args&);
    void OnShowFarm(const Args& args);
    // The answer to whether the last floor can be unlocked is asked for again at every gold
    // change, and ignored during an attack.
    void OnGoldChange(const Args&) { RefreshNewFloorTip(); }
    void OnShowTopPanel(const Args&) { ShowBtn(true); }
    void OnHideTopPanel(const Args&) { ShowBtn(false); }
    void OnUnlockAllView(const Args&);
    void OnDiamondChange(const Args&) { RefreshFarmBuildTip(); }
    void OnFactoryChange(const Args&);
    void OnFirstSoldierReward(const Args&) { RefreshSoldier(); }
    void OnTotalBoostMulChange(const Args&) {}
    void OnShowEnemyTimeChange(const Args&);
    void OnIsShowEnemyChange(const Args&);
    // Handled just like a world change. That handler does not read its arguments, so an empty list
    // will do.
    void OnSkipFloorUnlockTime(const Args&) { OnWorldChange({}); }
    void OnEnemyFightStateChange(const Args& args);
    void OnSoldierInfoExpChange(const Args&) { RefreshUpgradeTip(); }
    void OnChangeFactoryEnemy(const Args&) { ShowFightBtn(); }
    void OnCameraClosetChange(const Args&) { RefreshNewFloorTip(); }
    void OnUnlockNewDrill(const Args&) { RefreshDrill(); }
    void OnShowNewDrillAnim(const Args&);
    // Touches the labels alone, since this message need not change whether the button is shown.
    void OnDrillUnlockTimeChange(const Args&) { RefreshDrillTime(nextDrillInfo); }
    void OnNewDrillWaitUnlock(const Args&) { SetNextDrill(); }
    void OnNewWorld(const Args&) { RefreshFarmBuildTip(); }
    void OnCameraPosChange(const Args&) { RefreshBtnShowEnemy(); }
    void OnGuildRefresh(const Args&);

    // Null if the constructor was given no object; trans_ is then null as well.
    engine::SceneObject* itemGO_ = nullptr;
    engine::Transform* trans_ = nullptr;
};

}  // namespace game
