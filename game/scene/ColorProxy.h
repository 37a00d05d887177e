#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/scene/EffectColorData.h"

namespace engine::render {
class MeshRenderer;
}

namespace game {

// Tints the sparks of a drill effect by the depth being drilled. The two renderers share their materials with
// every effect of the kind, so one call recolours them all.
class ColorProxy : public engine::Component {
    STRATA_COMPONENT(ColorProxy)
public:
    std::vector<std::string> Color1Arr;
    std::vector<std::string> Color2Arr;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;

    // `index` is the depth minus one (0 for the first layer); unknown depths change nothing.
    void SetColor(int index);

    engine::render::MeshRenderer* ps1 = nullptr;
    engine::render::MeshRenderer* ps2 = nullptr;
    std::map<int, int> ColorKeyDic;           // depth -> colour group
    std::map<int, EffectColorData> ColorDic;  // colour group -> colours

private:
    void Bind();
    bool bound_ = false;
};

}  // namespace game
