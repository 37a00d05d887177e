#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::render {

// The one directional light, shining along its transform's forward. It also carries the scene's ambient light and
// distance fog, which stay on while the light itself is disabled.
class Light : public Component {
    STRATA_COMPONENT(Light)
public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambient{0.45f, 0.45f, 0.5f, 1.0f};
    bool fog = true;
    glm::vec4 fogColor{0.55f, 0.75f, 0.9f, 1.0f};
    float fogStart = 8.0f;  // distance from the camera
    float fogEnd = 40.0f;

    ~Light() override;
    void onCreate() override;
    void onDestroy() override;

    void fields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("intensity", intensity);
        v.field("ambient", ambient);
        v.field("fog", fog);
        v.field("fogColor", fogColor);
        v.field("fogStart", fogStart);
        v.field("fogEnd", fogEnd);
    }

private:
    bool registered_ = false;
};

}  // namespace engine::render
