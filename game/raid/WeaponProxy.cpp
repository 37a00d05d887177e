/*
 * Looks up the weapon's "FirePos" child at creation and keeps it, with FireGO searching again for
 * as long as the kept reference is empty.
 */
#include "game/raid/WeaponProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace game {

STRATA_REGISTER_COMPONENT(WeaponProxy);

void WeaponProxy::fields(engine::FieldVisitor& v) { v.field("weaponGO", weaponGO); }

void WeaponProxy::onCreate() {
    if (!weaponGO) {
        engine::logError("WeaponGO is null " + object()->name());
        return;
    }
    fireGO = engine::Ref<engine::SceneObject>(weaponGO->find("FirePos"));
}

engine::SceneObject* WeaponProxy::FireGO() {
    // Callers must expect null, since without a weapon there is nothing to search.
    if (!fireGO && weaponGO) fireGO = engine::Ref<engine::SceneObject>(weaponGO->find("FirePos"));
    return fireGO.get();
}

}  // namespace game
