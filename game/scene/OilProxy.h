#pragma once

#include "engine/core/Component.h"

namespace game {

// The fill of an oil jar, shown by its local z-scale.
class OilProxy : public engine::Component {
    STRATA_COMPONENT(OilProxy)
public:
    float Low = 0.0f;    // z-scale of a jar just above empty
    float Heigh = 1.0f;  // z-scale when full

    void fields(engine::FieldVisitor& v) override;

    // An empty jar (0 or less) has no height at all; otherwise Low + (Heigh - Low) x progress.
    void SetProgress(float progress);
};

}  // namespace game
