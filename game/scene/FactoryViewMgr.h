#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/scene/ShowProductProxy.h"

namespace engine {
class SceneObject;
class Transform;
namespace render {
struct Material;
}
}  // namespace engine

namespace game {

class FactoryInfo;
class FactoryView;
class ProductInfo;

// The one manager of the 3D factory scene. It builds a factory's view the first time the factory is shown and
// keeps it for the run, knows the view on screen, switches views on the previous/next buttons, enters and leaves
// the world portal, and turns the logic's messages and direct calls into calls on the current view and its floor
// views. It also holds the table of product-model placements the windows use. It persists nothing.
class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    static constexpr float FLOOR_HEIGHT = 0.447f;
    static constexpr float FLOOR_OFFSET_HEIGHT = -0.115f;
    static constexpr float SKY_SPEED = 0.25f;

    FactoryViewMgr();
    ~FactoryViewMgr() override;

    // Start-up; runs twice (before and after the farm scene). The second run builds no second view and
    // registers nothing twice; it only adds a second hidden fog and reloads the material and the table.
    void Init();
    void InitShowProductData();
    // Shows the current factory (nothing when it is already the one shown).
    void InitFactory();
    // The kept (or new) view of a factory, bound and shown; null when `factoryInfo` is the one shown last.
    FactoryView* CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim, bool isRight,
                            std::function<void()> action);
    // The frame step of the view on screen.
    void Update();

    // A floor of the chosen factory earned `gain` (unboosted): a pop-up when the floor is on screen.
    void FloorEarnCoin(int floorID, double gain);
    // A product of the world reached the end of its floor.
    void MoveComplete(int FloorID, const std::string& ProductSID, ProductInfo* productInfo);
    FactoryView* GetFactoryViewFromID(int factoryID);
    // The drill rig of the view on screen (null without one).
    engine::Transform* GetDrillTR();
    // Hides the soil of the current factory view.
    void HideSoild();
    void RefreshUI();
    void RefreshFloorClick();
    void RefreshSkyBox(bool isSpace);
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    // --- read by others ---
    FactoryView* currentFactoryView = nullptr;
    std::map<std::string, ShowProductData> ShowProductDataDic;

    // --- state ---
    std::map<int, std::unique_ptr<FactoryView>> factoryViewDic;
    FactoryInfo* lastFactoryInfo = nullptr;
    bool inChange = false;
    std::map<std::string, engine::Ref<engine::SceneObject>> portalDic;
    engine::Ref<engine::SceneObject> fogGO;
    std::shared_ptr<engine::render::Material> earnMat;
    // A sky-scroll state nothing reads.
    float speed = SKY_SPEED;
    float curTime = 0.0f;
    bool isSpace = false;

private:
    void NextFactor(bool isNext);
    void ShowPortal();
    void LeavePortal();
    void SetPortal(const std::string& nameKey);
    // Hides the fog, then shows it, so its effect plays again.
    void RestartFog();

    void OnGoldChange(const Args&);
    void OnFactoryChange(const Args&);
    void OnFloorEarnCoin(const Args&);
    void OnFloorUnlock(const Args&) {}
    void OnFloorUpgrade(const Args&);
    void OnCheckUnlockTimeChange(const Args&);
    void OnFactoryCoinChange(const Args&);
    void OnProductInfoChange(const Args&);
    void OnSpeedBoostOpen(const Args&);
    void OnHidePortal(const Args&);
    void OnWorldChange(const Args&);
    void OnShowPortal(const Args&);
    void OnNextFactory(const Args&) { NextFactor(true); }
    void OnPreFactory(const Args&) { NextFactor(false); }
    void OnShowNewFloor(const Args&);
    void OnRefreshFloorView(const Args&);
    void OnUnlockFloorSuccess(const Args&) {}
    void OnCreateShalfProduct(const Args&);
    void OnUnlockAllView(const Args&);
    void OnShowDrillAnim(const Args&);
    void OnTryCreateFloorView(const Args&);
    void OnLangChange(const Args&);
    void OnFloorPrestigeUpgrade(const Args&);
    void OnTryShowFlyReset(const Args&);
    void OnFloorInfoSoldierChange(const Args&);
    void OnFirstSoldierReward(const Args&);
    void OnEnemyFightStateChange(const Args&);
    void OnRefreshFloorViewIncome(const Args&);
    void OnChangeFactoryEnemy(const Args&);
    void OnFactoryHideChange(const Args&);
    void OnRefreshOilProgress(const Args&);
    void OnRefreshOilUnlockTime(const Args&);
    void OnRefreshOilState(const Args&);
    void OnShowOilEarn(const Args&);
    void OnRefreshOilEarnTime(const Args&);
    void OnCreateAntique(const Args&);
    void OnHideAntique(const Args&);
    void OnShowAntique(const Args&);
    void OnClearAntiqueView(const Args&);
    void OnShowNewDrillAnim(const Args&);
    void OnMoveToReplaceComplete(const Args&);
    void OnRefreshAllFloorGain(const Args&);

    // Registers (true) or removes (false) every listener.
    void Listen(bool on);
};

}  // namespace game
