#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "game/config/RefEnums.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class SceneObject;
class Transform;
namespace physics {
class Collider;
}
}  // namespace engine

namespace game {

class FloorInfo;
class FloorView;
class ProductInfo;

// One product model riding a floor's belt, placed by its product's progress. Views are reused: a finished one
// is parked out of sight instead of being hidden or destroyed.
class ProductView {
public:
    ProductView(engine::SceneObject* itemGO, game::ProductType productType);
    ProductView(const ProductView&) = delete;
    ProductView& operator=(const ProductView&) = delete;

    void SetData(FloorView* floorView, ProductInfo* productInfo, engine::SceneObject* startPoint,
                 engine::SceneObject* targetPoint, bool isAntique);
    // Frame step: follows the product's progress.
    void Update();
    void SetPos();
    void Refresh();
    // Shows the plain model, or the antique riding in its place.
    void SetAntique();
    // Gives the old model back to the pool and adopts `model`.
    void SetReplaceProduct(engine::SceneObject* model, game::ProductType productType);
    // Hands the product to the product line and frees the view.
    void Complete();
    // Frees the view; `clearWorld` hides the model, otherwise it is parked out of sight.
    void ClearData(bool clearWorld);
    void ClearAntique();
    void HideAntique();
    void ShowAntique();

    // Where a finished product waits out of sight.
    static glm::vec3 ParkPos() { return {0.0f, 100.0f, 0.0f}; }

    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::SceneObject* rootTR = nullptr;  // the plain model (first child)
    std::vector<engine::physics::Collider*> colliderList;
    std::string SID;
    game::FloorInfo* FloorInfo = nullptr;
    game::ProductInfo* ProductInfo = nullptr;
    ItemState State = ItemState::None;
    game::ProductType ProductType{};
    bool IsAntique = false;
    engine::SceneObject* AntiqueGO = nullptr;
    engine::SceneObject* startPoint = nullptr;
    engine::SceneObject* targetPoint = nullptr;
    engine::TweenHandle scaleTW;
    FloorView* floorView = nullptr;

private:
    void Adopt(engine::SceneObject* model);
};

}  // namespace game
