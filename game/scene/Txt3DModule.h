#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class Txt3DProxy;

// A line of 3D glyphs (pool group "Num", one object per character), laid out left to right from startX.
class Txt3DModule : public engine::Component {
    STRATA_COMPONENT(Txt3DModule)
public:
    static constexpr float kSpaceAdvance = 0.016665f;
    static constexpr float kGlyphY = -0.023f;
    static constexpr float kGlyphScale = 0.175f;

    std::string Text;
    float startX = -0.1083333f;
    std::vector<engine::Ref<engine::SceneObject>> tempList;

    void SetText(std::string_view str);
    // Returns every glyph to the pool.
    void ClearText();

    // The glyph template of a character: "dot" for ".", else the character itself.
    static std::string GlyphName(char c);
};

}  // namespace game
