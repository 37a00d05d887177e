#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::ui {

// A text element of the interface. The design-time text comes from its template.
class Text : public Component {
    STRATA_COMPONENT(Text)
public:
    std::string text;
    glm::vec4 color{1.0f};
    void fields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
    }
};

}  // namespace engine::ui
