#include "game/scene/ColorProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ToolMgr.h"

namespace game {

STRATA_REGISTER_COMPONENT(ColorProxy);

namespace {
// Drilled depth (1 = the first layer) to the colour group of its sparks.
constexpr int kDepthGroups[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {10, 4}};
}  // namespace

void ColorProxy::fields(engine::FieldVisitor& v) {
    v.field("Color1Arr", Color1Arr);
    v.field("Color2Arr", Color2Arr);
}

void ColorProxy::onCreate() { Bind(); }

void ColorProxy::Bind() {
    auto rendererOf = [this](const char* path) -> engine::render::MeshRenderer* {
        auto* child = object()->find(path);
        return child ? child->get<engine::render::MeshRenderer>() : nullptr;
    };
    ps1 = rendererOf("Sparks");
    ps2 = rendererOf("Sparks2");
    ColorKeyDic.clear();
    for (auto& [depth, group] : kDepthGroups) ColorKeyDic[depth] = group;
    ColorDic.clear();
    const auto& tool = ToolMgr::Instance();
    for (size_t i = 0; i < Color1Arr.size(); ++i) {
        // A group without its second colour is left out: its depths keep the colours they have.
        if (i >= Color2Arr.size()) break;
        ColorDic[static_cast<int>(i)] = EffectColorData{tool.HexToColor(Color1Arr[i]), tool.HexToColor(Color2Arr[i])};
    }
    bound_ = true;
}

void ColorProxy::SetColor(int index) {
    // Colours set on the component after its creation (by code rather than the template) are picked up here.
    if (!bound_ || ColorDic.size() != std::min(Color1Arr.size(), Color2Arr.size())) Bind();
    const int depth = index + 1;
    auto key = ColorKeyDic.find(depth);
    if (key == ColorKeyDic.end()) return;
    auto colors = ColorDic.find(key->second);
    if (colors == ColorDic.end()) return;
    if (ps1 && ps1->sharedMaterial()) ps1->sharedMaterial()->color = colors->second.Color1;
    if (ps2 && ps2->sharedMaterial()) ps2->sharedMaterial()->color = colors->second.Color2;
}

}  // namespace game
