/*
 * Measures on demand: ClacLength reads the world-space bounds of the mesh renderer on its own
 * object and logs their x, y and z extents; without such a renderer it logs nothing.
 */
#include "game/scene/GetLength.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Text.h"

namespace game {

STRATA_REGISTER_COMPONENT(GetLength);

void GetLength::ClacLength() {
    auto* renderer = object()->get<engine::render::MeshRenderer>();
    if (!renderer) return;
    const glm::vec3 size = renderer->worldBounds().size();
    engine::logInfo("Size ： (" + engine::text::toText(size.x) + ", " + engine::text::toText(size.y) + ", " +
                    engine::text::toText(size.z) + ")");
}

}  // namespace game
