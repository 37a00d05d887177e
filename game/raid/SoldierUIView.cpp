/*
 * Prepares one preview model, then shows, poses and turns it on request. The constructor looks up
 * the parts, puts the renderers on the Soldier layer and leaves the model hidden; SetData shows it
 * in its resting pose, and ClearData hides it without destroying it, so the same object serves
 * again. Rotate and ResetRotate share one tween handle.
 */
#include "game/raid/SoldierUIView.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Util.h"

namespace game {

SoldierUIView::SoldierUIView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!itemGO) return;
    Trans = &itemGO->transform();
    engine::SceneObject* root = itemGO->find("Root");
    anim = root ? root->get<engine::Animator>() : nullptr;
    weaponGO = itemGO->find("Root/Weapon");
    Util::SetExpandActive(itemGO->find("Blood"), false);
    const int layer = engine::layers::nameToLayer("Soldier");
    std::vector<engine::render::MeshRenderer*> renderers;
    itemGO->getAllBelow<engine::render::MeshRenderer>(renderers, true);
    for (auto* r : renderers) r->object()->setLayer(layer);
    // Kept so that SetData can put the root back to the angle it was made with, not to zero.
    if (root) startAngle = root->transform().localEuler();
    Util::SetExpandActive(itemGO, false);
}

void SoldierUIView::SetData() {
    engine::SceneObject* go = ItemGO.get();
    if (!go) return;
    if (engine::SceneObject* root = go->find("Root")) {
        root->transform().setLocalPosition(glm::vec3(0.0f));
        root->transform().setLocalEuler(startAngle);
    }
    go->transform().setLocalEuler(glm::vec3(0.0f));
    Util::SetExpandActive(go, true);
}

void SoldierUIView::SetAnim(bool isUse) {
    Util::SetExpandActive(weaponGO, isUse);
    if (!anim) return;
    if (isUse) {
        // The opposite trigger is withdrawn first, so that a pending idle request cannot follow
        // the attack.
        anim->unfire("IdleUI");
        anim->fire("ATK");
    } else {
        anim->unfire("ATK");
        anim->fire("IdleUI");
    }
}

void SoldierUIView::Rotate(float dx) {
    if (!Trans) return;
    // A return turn still running would keep writing the angle and fight the drag.
    if (rotateTW.active()) rotateTW.kill();
    glm::vec3 e = Trans->localEuler();
    // From the resting 25 degrees, a drag of 40 pixels gives 25 - 50 = -25.
    e.y += -1.25f * dx;
    Trans->setLocalEuler(e);
}

void SoldierUIView::ResetRotate() {
    if (!ItemGO.get()) return;
    rotateTW = engine::tween::rotateTo(ItemGO.get(), resetAngle, 0.3f);
}

void SoldierUIView::ClearData() { Util::SetExpandActive(ItemGO.get(), false); }

}  // namespace game
