#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::ui {

// Something an interface canvas draws and hit-tests: a colour and a hit-target flag. Hits use the object's
// whole rect and ignore alpha, so a transparent full-screen target still blocks.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    void fields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("raycastTarget", raycastTarget);
    }
};

}  // namespace engine::ui
