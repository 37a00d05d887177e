/*
 * Carries a product model along a floor's belt and hands it on at the end. SetData binds the view
 * to a product and two end points, Update then re-places the model from the product's progress,
 * and Complete sends a message with the key, position and antique flag before freeing the view.
 * ClearData drops the product but keeps the model, so SetData can start the same view again. An
 * antique model may ride on the product model, which is then hidden.
 */
#include "game/scene/ProductView.h"

#include <algorithm>

#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ProductInfo.h"
#include "game/scene/FloorView.h"

namespace game {

namespace {
constexpr float kScaleInTime = 0.5f;
}  // namespace

ProductView::ProductView(engine::SceneObject* itemGO, game::ProductType productType) : ProductType(productType) {
    Adopt(itemGO);
}

// Caches the parts used later: the transform, the first child and the colliders. A null model
// leaves both pointers null and the list empty, and the other methods test for that.
void ProductView::Adopt(engine::SceneObject* model) {
    ItemGO = model;
    Trans = model ? &model->transform() : nullptr;
    rootTR = model ? model->child(0) : nullptr;
    colliderList.clear();
    if (model) model->getAllBelow<engine::physics::Collider>(colliderList, true);
}

void ProductView::SetData(FloorView* view, game::ProductInfo* info, engine::SceneObject* start,
                          engine::SceneObject* target, bool isAntique) {
    floorView = view;
    ProductInfo = info;
    startPoint = start;
    targetPoint = target;
    IsAntique = isAntique;
    // The product's own floor wins over the view's. With neither, FloorInfo is null and Complete
    // does nothing.
    FloorInfo = info && info->FloorInfo ? info->FloorInfo : view ? view->FloorInfo : nullptr;
    State = ItemState::InUse;
    SID = info ? info->SID : std::string();
    // The belt carries the model; only the product line's drops collide.
    for (auto* c : colliderList) c->setEnabled(false);
    // These calls read the fields set above, and the model is activated last so that it appears
    // already placed and dressed.
    SetPos();
    Refresh();
    SetAntique();
    if (ItemGO) ItemGO->setActive(true);
}

void ProductView::Update() {
    if (State == ItemState::InUse && ProductInfo) SetPos();
}

void ProductView::SetPos() {
    if (!ProductInfo || !Trans || !startPoint || !targetPoint) return;
    const glm::vec3 start = startPoint->transform().position();
    const glm::vec3 target = targetPoint->transform().position();
    // Progress 0.25 on a belt from x 0 to x 10 gives x 2.5; the clamp keeps 1.2 at the target.
    Trans->setPosition(start + (target - start) * std::clamp(ProductInfo->Progress, 0.0f, 1.0f));
}

void ProductView::Refresh() {
    if (!ItemGO) return;
    if (ProductType == game::ProductType::Mineral) Trans->setLocalEuler({0.0f, 180.0f, 0.0f});
    // Ends the running tween first, so that two never drive the scale of one model. The new one
    // starts from whatever scale the model has now.
    scaleTW.kill();
    scaleTW = engine::tween::scaleTo(ItemGO, glm::vec3(1.0f), kScaleInTime);
}

void ProductView::SetAntique() {
    if (!IsAntique) {
        // A reused view may have hidden its plain model under an earlier antique, so it is shown
        // again here.
        if (rootTR) Util::SetExpandActive(rootTR, true);
        return;
    }
    if (!AntiqueGO && Trans) AntiqueGO = ObjectPool::Instance().Get("Antique", "Antique", Trans, false);
    if (!AntiqueGO) {
        // Without the antique model the product itself stays visible.
        if (rootTR) Util::SetExpandActive(rootTR, true);
        return;
    }
    // Whatever offset the model brings along is reset, so it sits exactly on the product's origin.
    AntiqueGO->transform().setLocalEuler(glm::vec3(0.0f));
    AntiqueGO->transform().setLocalScale(glm::vec3(1.0f));
    AntiqueGO->transform().setLocalPosition(glm::vec3(0.0f));
    if (rootTR) Util::SetExpandActive(rootTR, false);
}

void ProductView::SetReplaceProduct(engine::SceneObject* model, game::ProductType productType) {
    if (!model) return;
    scaleTW.kill();
    engine::SceneObject* old = ItemGO;
    // An antique riding on the old model moves over to the new one instead of going to the pool with it.
    if (AntiqueGO) {
        AntiqueGO->setParent(model, false);
        AntiqueGO->transform().setLocalPosition(glm::vec3(0.0f));
    }
    // Passing the current model again must not recycle it, because it is adopted just below.
    if (old && old != model) ObjectPool::Instance().Recycle(old, true);
    ProductType = productType;
    Adopt(model);
    for (auto* c : colliderList) c->setEnabled(false);
    if (State == ItemState::InUse) {
        SetPos();
        Refresh();
        SetAntique();
        model->setActive(true);
    } else {
        // A free view's model waits out of sight like any finished product.
        Trans->setPosition(ParkPos());
    }
}

void ProductView::Complete() {
    if (!ProductInfo || !FloorInfo || !ItemGO) return;
    const game::ProductType shown =
        FloorInfo->FloorAntique() > 0 ? game::ProductType::MineralReplace : ProductInfo->ProductType;
    const std::string key = engine::enumText(shown) + "_" + std::to_string(FloorInfo->GetProductID());
    // Sent before ClearData, which resets IsAntique and moves the model to the parking place.
    Send::SendMsg(SendType::CreateShalfProduct, MakeArgs(key, Trans->position(), IsAntique));
    ClearData(false);
}

void ProductView::ClearData(bool clearWorld) {
    if (AntiqueGO) {
        // An antique shared with another carrier may already be back in the pool: it is filed only once.
        auto& pool = ObjectPool::Instance();
        auto* poolRoot = pool.PoolTrans();
        if (!poolRoot || AntiqueGO->parent() != poolRoot->object()) pool.Recycle(AntiqueGO, true);
        AntiqueGO = nullptr;
    }
    if (floorView) {
        auto& list = floorView->antiqueProductView;
        // This changes the floor's list, so a caller clearing views from that list has to walk a
        // copy.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    floorView = nullptr;
    IsAntique = false;
    ProductInfo = nullptr;
    SID.clear();
    FloorInfo = nullptr;
    scaleTW.kill();
    if (ItemGO) {
        if (clearWorld)
            ItemGO->setActive(false);
        else
            Trans->setPosition(ParkPos());
    }
    State = ItemState::None;
}

// Frees the whole view, not just the antique, and parks the model.
void ProductView::ClearAntique() { ClearData(false); }

void ProductView::HideAntique() {
    if (AntiqueGO) Util::SetExpandActive(AntiqueGO, false);
}

void ProductView::ShowAntique() {
    if (AntiqueGO) Util::SetExpandActive(AntiqueGO, true);
}

}  // namespace game
