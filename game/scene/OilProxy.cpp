/*
 * Turns a progress value into the object's local z-scale, leaving x and y alone.
 */
#include "game/scene/OilProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

STRATA_REGISTER_COMPONENT(OilProxy);

void OilProxy::fields(engine::FieldVisitor& v) {
    v.field("Low", Low);
    v.field("Heigh", Heigh);
}

void OilProxy::SetProgress(float progress) {
    glm::vec3 s = transform().localScale();
    // Low 0.2 and Heigh 1.0 give 0.6 at progress 0.5; values above 1 are not capped.
    s.z = progress <= 0.0f ? 0.0f : Low + (Heigh - Low) * progress;
    transform().setLocalScale(s);
}

}  // namespace game
