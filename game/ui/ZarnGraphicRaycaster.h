#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class SceneObject;
namespace ui {
class Canvas;
class Graphic;
}  // namespace ui
}  // namespace engine

namespace game {

// The pointer raycaster of one canvas, with an event camera the template may choose. The hit test itself is
// the interface toolkit's (rects, masks, depth order, front-most first), kept to this raycaster's canvas; no
// scene physics blocks it.
class ZarnGraphicRaycaster : public engine::Component {
    STRATA_COMPONENT(ZarnGraphicRaycaster)
public:
    engine::Ref<engine::SceneObject> TargetCamera;  // the camera object; unset: the interface camera, then kept
    engine::Ref<engine::ui::Canvas> canvas;
    std::vector<engine::ui::Graphic*> m_RaycastResults;  // reused by every raycast
    static std::vector<engine::ui::Graphic*>& s_SortedGraphics();

    void fields(engine::FieldVisitor& v) override { v.field("TargetCamera", TargetCamera); }
    void onCreate() override;

    // TargetCamera when set; otherwise the object tagged "UICamera", which is then kept in TargetCamera.
    engine::SceneObject* eventCamera();
    // The graphics of this canvas under the pointer, front-most first, appended to `resultAppendList`.
    void Raycast(const engine::ui::PointerEventData& eventData, std::vector<engine::ui::Graphic*>& resultAppendList);
};

}  // namespace game
