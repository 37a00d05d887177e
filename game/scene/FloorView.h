#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/config/RefEnums.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
class Transform;
namespace render {
struct Material;
}
}  // namespace engine

namespace game {

class FloorInfo;
class FloorUI;
class FxEarnProxy;
class OilInfo;
class ProductInfo;
class ProductView;
class SoldierClickProxy;
class SoldierInfo;
class VisibleProxy;

// The 3D picture of one unlocked floor: the floor model at its height in the stack, the products riding its belt,
// its in-world panel, level-step model, guard post, oil-well parts and gain pop-ups. It only shows its floor and
// never changes it. The factory view owns its floor views, steps the ones in use each frame and keeps them for
// reuse (a view keeps its floor after ClearData so the same floor can take it back).
class FloorView {
public:
    // Levels from which the floor's appearing animation is no longer played.
    static constexpr int HIDE_ANIM_LEVEL = 15;
    // The oil jar's local z-scale when full.
    static constexpr float OilHeigh = 4.0f;

    FloorView(engine::SceneObject* itemGO, FactoryType factoryType);
    virtual ~FloorView();
    FloorView(const FloorView&) = delete;
    FloorView& operator=(const FloorView&) = delete;

    // Binds and shows a floor; `heigh` is the vertical distance between two floors. The platform material is
    // accepted for the factory view's sake and applied nowhere.
    void SetData(FloorInfo* floorInfo, float heigh, std::shared_ptr<engine::render::Material> material,
                 bool isShowAnim);
    // Puts the view away: products and pop-ups go back to their free lists, the object hides.
    void ClearData();
    // Frame step of the products on the belt.
    void Update();
    // The panel, then the level-step model.
    virtual void Refresh();
    void RefreshUI();
    void RefreshIncome();
    // Guard post button and platform.
    void RefreshClick();
    // Belt speed: fast while the factory speed boost runs, else the floor's conveyor multiplier.
    void RefreshAnimSpeed();
    // The belt stops during a raid attack.
    void SetPlaneAnim();
    void SetGuard();
    // Gives every running product of the floor that has no view yet a view.
    void RefreshProductView();
    // A product reached the end of the belt: its view hands it to the product line and becomes free.
    void ProductComplete(ProductInfo* productInfo);
    // Every product view (in use and free) takes the replacement model of the floor.
    void SetReplaceProduct();
    void ShowEarn(double gain, bool isOil);
    void HideEarn(FxEarnProxy* proxy);
    void ShowFlyEffect(const glm::vec3& start);
    void RefreshOilUI();
    void RefreshOiUnlocklTime();
    void RefreshOilJar();
    void ShowAntique();
    void HideAntique();
    // Clears every product in use that carries this antique object.
    void ClearAntique(engine::SceneObject* antique);
    void ShowStepModel();
    void RefreshOil();

    // The level-step number (1-based) of a level; the panel's star count uses it too.
    static int GetStepNumber(int level);
    // Local position of the floor at `index` from the top.
    static glm::vec3 GetFloorPos(int index, float heigh);

    // --- the floor and its binding ---
    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::SceneObject* Root = nullptr;  // active only while the floor is on screen
    FactoryType AnimalType{};
    FactoryType factoryType{};
    game::FloorInfo* FloorInfo = nullptr;
    game::OilInfo* OilInfo = nullptr;
    ItemState State = ItemState::None;
    // The next new product carries an antique.
    bool IsShowAntique = false;

    // --- parts ---
    std::unique_ptr<FloorUI> floorUI;
    engine::SceneObject* startPoint = nullptr;
    engine::SceneObject* targetPoint = nullptr;
    engine::SceneObject* productsTR = nullptr;
    engine::SceneObject* animEarn = nullptr;
    engine::SceneObject* oilPosTR = nullptr;
    engine::Animator* animPlane = nullptr;
    engine::Animator* floorAnim = nullptr;
    SoldierClickProxy* btnClickProxy = nullptr;
    engine::SceneObject* platformGO = nullptr;
    engine::SceneObject* JumpTR = nullptr;
    engine::SceneObject* AirSupportTR = nullptr;
    engine::SceneObject* OilLock = nullptr;
    engine::SceneObject* OilUnlock = nullptr;
    engine::SceneObject* oilPipleGO = nullptr;
    engine::SceneObject* animGO = nullptr;
    engine::SceneObject* oilJar = nullptr;
    engine::ParticleSystem* psOilCoin = nullptr;
    engine::TweenHandle tw;
    std::vector<engine::SceneObject*> stepModelList;
    glm::vec3 spawnPos{0.156f, 7.39f, -10.014f};
    VisibleProxy* visibleProxy = nullptr;

    // --- products (the views are owned by `productViews`, the lists only point at them) ---
    std::map<ProductInfo*, ProductView*> productDic;
    std::vector<ProductView*> productUseList;
    std::vector<ProductView*> productWaitList;
    std::vector<ProductView*> antiqueProductView;

    // --- gain pop-ups ---
    std::vector<engine::Ref<FxEarnProxy>> earnProxyList;
    std::vector<engine::Ref<FxEarnProxy>> waitEarnProxyList;

private:
    void OnBtnClickEvent(SoldierInfo* soldier);
    ProductView* TakeProductView(ProductInfo* info);

    std::vector<std::unique_ptr<ProductView>> productViews;
    // Kept to unhook the callbacks when the view goes before its object.
    engine::Ref<SoldierClickProxy> clickProxyRef_;
    engine::Ref<VisibleProxy> visibleProxyRef_;
};

}  // namespace game
