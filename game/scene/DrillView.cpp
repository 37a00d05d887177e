/*
 * Decides when one drill model of the rig is visible, by comparing its Index with what DrillMgr
 * reports. The constructor looks up the transform and animator once; with a null object both stay
 * null, and the methods check for that. Both methods need CurDrillInfo and otherwise log an error
 * and leave the visibility as it was.
 */
#include "game/scene/DrillView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/ParticleMgr.h"
#include "game/core/Util.h"
#include "game/economy/DrillMgr.h"

namespace game {

namespace {
// Where the level-up effect of a new drill appears, from the model's position.
const glm::vec3 kLevelUpOffset{0.0f, 0.6f, -0.7f};
}  // namespace

DrillView::DrillView(engine::SceneObject* itemGO, int index) : ItemGO(itemGO), Index(index) {
    if (!ItemGO) return;
    Trans = &ItemGO->transform();
    engine::SceneObject* animOwner = index == 0 ? ItemGO->find("Root") : ItemGO;
    Anim = animOwner ? animOwner->get<engine::Animator>() : nullptr;
}

void DrillView::Refresh() {
    auto& drills = DrillMgr::Instance();
    if (!drills.CurDrillInfo) {
        engine::logError("CurDrillInfo is null!");
        return;
    }
    if (ItemGO) Util::SetExpandActive(ItemGO, Index == drills.GetUnlockIndex());
}

bool DrillView::ShowNewDrill() {
    auto& drills = DrillMgr::Instance();
    if (!drills.CurDrillInfo) {
        engine::logError("CurDrillInfo is null!");
        return false;
    }
    // Compares with the current drill's own Index, whereas Refresh asks GetUnlockIndex.
    const bool isNew = drills.CurDrillInfo->Index == Index;
    if (isNew && Trans)
        ParticleMgr::Instance().CreateParticle(ParticleType::LevelUp, Trans->position() + kLevelUpOffset);
    if (ItemGO) Util::SetExpandActive(ItemGO, isNew);
    return isNew;
}

}  // namespace game
