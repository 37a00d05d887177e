#include "game/scene/LookCameraProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/scene/CameraViewMgr.h"

namespace game {

STRATA_REGISTER_COMPONENT(LookCameraProxy);

void LookCameraProxy::onLateFrame(float) {
    const engine::Transform* cam = CameraViewMgr::Instance().CameraTR;
    if (!cam) {
        // Before the factory camera is set up (windows, tests) the billboard faces whichever camera is main.
        auto* main = engine::render::Camera::main();
        if (!main) return;
        cam = &main->transform();
    }
    const glm::quat target = cam->rotation();
    if (transform().rotation() != target) transform().setRotation(target);
}

}  // namespace game
