#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class PathCreator;
class SceneObject;
class Transform;
namespace render {
struct Material;
}
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class ColorProxy;
class DrillView;
class FactoryInfo;
class FactoryUI;
class FloorInfo;
class FloorView;
class OilInfo;
class OilView;
class ProductLineProxy;

// The 3D scene of one factory: the stack of floor views, the soil layers below the lowest built floor and the
// drill rig that bores through them when a floor is bought, the oil jars, the product line, the unlock panel and
// the raid's fight button. A view is built once per factory and kept for the whole run: SetData shows it,
// ClearData puts it away with its floor views kept for reuse. It only shows its factory; the one thing it starts
// in the logic is the new-floor window at the end of a drill run.
class FactoryView {
public:
    static constexpr float kFloorHeight = 0.447f;
    // The drill's start height and the gap its targets take below the fifth layer.
    static constexpr float kDrillSpawnY = 8.7f;
    static constexpr float kDrillDeepGap = 0.61f;
    // A drill run lasts its distance × 2 / kDrillSpeed seconds.
    static constexpr float kDrillSpeed = 0.442f;
    static constexpr float CreateeffectTime = 2.0f;
    static constexpr float offsetPosX = 11.7f;
    static constexpr float time = 0.25f;

    explicit FactoryView(engine::SceneObject* itemGO);
    virtual ~FactoryView();
    FactoryView(const FactoryView&) = delete;
    FactoryView& operator=(const FactoryView&) = delete;

    // --- overridable steps ---
    // Binds the factory and shows the view; `action` runs as soon as the view is shown.
    virtual void SetData(FactoryInfo* factoryInfo, bool showAnim, bool isRight, std::function<void()> action);
    virtual void ClearData();
    virtual void InitIdleEffect();
    virtual void InitSoil();
    virtual void InitDic(engine::SceneObject* parent, std::map<int, engine::Ref<engine::SceneObject>>& dic);
    // The drill's debris, one particle every CreateeffectTime of effect time.
    virtual void CreateEfffect();
    // Which soil shows, the drill's cap, extra part and dust, and the drill's place.
    virtual void RefreshSoild();
    virtual void HideSoild();
    // The drill run that opens the ground for a newly bought floor.
    virtual void DrillAnim(FloorInfo* floor);
    virtual void SetDrillEffect(int index);

    // --- showing ---
    void Show(bool anim, bool right, const std::function<void()>& action);
    void HideFactoryView(bool anim, bool right);
    void Update();
    // Builds (or takes back) the views of the built floors that have none.
    void CreateFloorView(bool isSpawnAnim);

    // --- forwarders ---
    void RefreshUI();
    void RefreshFloor();
    void RefreshUnlock();
    void RefreshSpeed();
    void SetFloorPlaneAnim();
    void RefreshFloorClick();
    void RefreshFloorIncome(FloorInfo* floor);
    void RefreshAllFloorIncome();
    void RefreshCollectCoin() {}
    void SetFloorGuard(int floorID);
    void SetReplaceProduct(FloorInfo* floor);
    void ShowAntique();
    void HideAntique();
    void ClearAntique(engine::SceneObject* antique);
    void CreateAntique();
    void RefreshOilProgress(OilInfo* oil);
    void SetOilViewData();
    // The fight button shows its raid level only for the raid's target factory while the raid waits to attack.
    void RefreshFightBtn();
    void RefreshFightBtnFor(const FactoryInfo* raidTarget);
    void OnBtnFightClick();

    // --- drill ---
    void InitDrillView();
    void RefreshDrillView();
    void RefreshDrillEffect();
    // World position of the drill at layer `index`.
    glm::vec3 GetDrillTargetPos(int index) const;
    engine::Transform* GetDrillPos() const;
    // Seconds a drill run from where the drill stands to `target` lasts.
    float DrillDuration(const glm::vec3& target) const;
    bool IsDrillOver() const { return !drillTW.active(); }

    // --- queries ---
    FloorView* GetFloorViewWithID(int floorID, bool showLog = false) const;
    FloorView* GetFloorViewWithInfo(FloorInfo* floor, bool showLog = false) const;
    FloorView* GetOilFloorView(OilInfo* oil) const;
    int GetFactoryDicCount() const { return static_cast<int>(floorViewDic.size()); }

    engine::SceneObject* ItemGO() const { return itemGO.get(); }
    engine::Transform* Trans() const;
    FactoryInfo* GetFactoryInfo() const { return factoryInfo; }
    ItemState State() const { return state; }
    FactoryUI* GetFactoryUI() const { return factoryUI.get(); }
    ProductLineProxy* GetProductLine() const { return ProductLinePorxy.get(); }

    // --- scene parts (read by the robber and helicopter views and by tests) ---
    engine::Ref<engine::ui::Button> btnFight;
    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::SceneObject> enemeySpawnTR;
    engine::Ref<engine::PathCreator> enemyPath;
    engine::Ref<engine::SceneObject> FloorParent;
    // Floor id -> the view shown for it, in the order the views were added.
    std::vector<std::pair<int, FloorView*>> floorViewDic;
    // Views put away, kept for reuse.
    std::vector<FloorView*> floorViewList;
    engine::Ref<engine::SceneObject> oilTR;
    std::map<int, std::unique_ptr<OilView>> oilViewDic;
    engine::Ref<engine::SceneObject> envRootRT;
    std::map<int, engine::Ref<engine::SceneObject>> soilDic;
    std::map<int, engine::Ref<engine::SceneObject>> soilHalfDic;
    engine::Ref<engine::SceneObject> drillGO;
    engine::Ref<engine::SceneObject> drillTop;
    engine::Ref<engine::SceneObject> drill2GO;
    engine::Ref<engine::SceneObject> drillModleTR;
    std::map<int, std::unique_ptr<DrillView>> drillViewDic;
    DrillView* curDrillView = nullptr;
    glm::vec3 drillSpawnPos{0.0f};
    engine::TweenHandle drillTW;
    std::vector<engine::Ref<ColorProxy>> effectIdleList;
    std::vector<engine::Ref<ColorProxy>> effectDrillList;
    engine::Ref<ColorProxy> effectIdle;
    engine::Ref<ColorProxy> effectDrill;
    engine::Ref<engine::SceneObject> drillDustTR;
    engine::Ref<engine::SceneObject> drillEffectTR;
    float effectTime = 0.0f;
    float effctSpeed = 1.0f;
    engine::Ref<engine::SceneObject> transporGO;
    std::shared_ptr<engine::render::Material> matUp;
    std::shared_ptr<engine::render::Material> matDown;
    engine::TweenHandle moveTW;

protected:
    struct Deferred {};
    // Finds the parts only; the derived constructor then runs Construct so its own steps take part.
    FactoryView(engine::SceneObject* itemGO, Deferred);
    void Construct();

    // The end of a drill run (shared by both kinds of view).
    void DrillArrive(FloorInfo* floor, int id, bool isLast);
    // Steps the drill run shares in both kinds of factory: the drill model's "Show", the drilling effects, the
    // move to the layer of `floor` (its key in `id`, its duration in `T`) and the arrival. False without a drill.
    bool StartDrillRun(FloorInfo* floor, int& id, float& T);
    // The drilling effect on (during a run) or the idle one.
    virtual void ShowDrillingEffect(bool drilling);
    // Layer count of the soil and the layer the last built floor reaches (0 without one; `count` for the
    // deepest).
    int SoilCount() const { return static_cast<int>(soilDic.size()); }
    // The layer that the floor with this id opens: id mod count, 0 read as count.
    int LayerOf(int floorID) const;
    // Drill place, extra part, dust and cap for layer d; `hasLast` false means nothing is built yet.
    void PlaceDrill(bool hasLast, int d);
    void SetDust(bool raised);
    // Takes the effects of drill model `index` as the current ones.
    void SelectEffects(int index);
    // Gives a soil layer its authored scale back.
    void RestoreLayer(engine::SceneObject* layer);

    engine::Ref<engine::SceneObject> itemGO;
    FactoryInfo* factoryInfo = nullptr;
    ItemState state = ItemState::None;
    std::unique_ptr<FactoryUI> factoryUI;
    std::unique_ptr<ProductLineProxy> ProductLinePorxy;
    // Every floor view this factory has built; they are never destroyed.
    std::vector<std::unique_ptr<FloorView>> ownedFloorViews;
    // Soil tweens of the running drill run, killed with it.
    std::vector<engine::TweenHandle> soilTweens;
    // The scale each soil layer was authored with (drilling flattens a layer to nothing).
    std::map<const engine::SceneObject*, glm::vec3> layerScale;
};

}  // namespace game
