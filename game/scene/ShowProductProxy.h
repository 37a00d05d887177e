#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// Where a product model sits inside a window that shows it: local position, local Euler angles (degrees) and
// local scale.
struct ShowProductData {
    glm::vec3 Pos{0.0f};
    glm::vec3 Angle{0.0f};
    glm::vec3 Scale{1.0f};
};

// The placement table of product models in windows, authored on the template "Env/ProductPos" as four parallel
// lists. Keys are "<product type>_<product id>"; windows read every "Mineral3_" key under "Mineral3_1".
class ShowProductProxy : public engine::Component {
    STRATA_COMPONENT(ShowProductProxy)
public:
    std::vector<std::string> productKeyList;
    std::vector<glm::vec3> productPosList;
    std::vector<glm::vec3> productRotateList;
    std::vector<glm::vec3> productScaleList;

    void fields(engine::FieldVisitor& v) override {
        v.field("productKeyList", productKeyList);
        v.field("productPosList", productPosList);
        v.field("productRotateList", productRotateList);
        v.field("productScaleList", productScaleList);
    }
};

}  // namespace game
