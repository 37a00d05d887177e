/*
 * Narrows the interface's pointer hits to those drawn by one canvas. onCreate finds the canvas on
 * the same object, and Raycast keeps the hits whose nearest canvas is that one, in the order they
 * came. The sorted list is shared by all raycasters and refilled on each call, so each keeps its
 * own copy of the result.
 */
#include "game/ui/ZarnGraphicRaycaster.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace game {

STRATA_REGISTER_COMPONENT(ZarnGraphicRaycaster);

std::vector<engine::ui::Graphic*>& ZarnGraphicRaycaster::s_SortedGraphics() {
    static std::vector<engine::ui::Graphic*> sorted;
    return sorted;
}

// The canvas must already be on the object, which is why UIRootTwoD adds it before the raycaster;
// without it Raycast returns early.
void ZarnGraphicRaycaster::onCreate() { canvas = object()->get<engine::ui::Canvas>(); }

engine::SceneObject* ZarnGraphicRaycaster::eventCamera() {
    if (auto* cam = TargetCamera.get()) return cam;
    if (auto* s = object()->scene()) TargetCamera = s->findTagged("UICamera");
    return TargetCamera.get();
}

void ZarnGraphicRaycaster::Raycast(const engine::ui::PointerEventData& eventData,
                                   std::vector<engine::ui::Graphic*>& resultAppendList) {
    auto* own = canvas.get();
    auto* eng = engine::Engine::currentOrNull();
    if (!own || !eng) return;
    // Called to fill TargetCamera; the hit test itself uses just the pointer position.
    eventCamera();
    auto& sorted = s_SortedGraphics();
    sorted.clear();
    // The toolkit's hit list is already front to back; keep what this canvas draws (its own sorting group).
    for (const auto& hit : eng->ui().raycastAll(eventData.position))
        if (hit.graphic && engine::ui::Canvas::nearest(hit.graphic->object()) == own) sorted.push_back(hit.graphic);
    m_RaycastResults.assign(sorted.begin(), sorted.end());
    resultAppendList.insert(resultAppendList.end(), m_RaycastResults.begin(), m_RaycastResults.end());
}

}  // namespace game
