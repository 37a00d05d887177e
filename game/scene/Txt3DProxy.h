#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The spacing table of the 3D glyphs: the characters drawn narrow, normal and wide. One instance lives in the
// scene for the whole run.
class Txt3DProxy : public engine::Component {
    STRATA_COMPONENT(Txt3DProxy)
public:
    static constexpr float kHalfSpace = 0.016665f;
    static constexpr float kFullSpace = 0.048f;
    static constexpr float kDoubleSpace = 0.0525f;

    std::string halfStr;
    std::string fullStr;
    std::string doubleStr;

    void fields(engine::FieldVisitor& v) override;

    // The advance before a glyph of this character.
    float GetSpace(char c) const;
};

}  // namespace game
