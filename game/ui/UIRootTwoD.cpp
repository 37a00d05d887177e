/*
 * Sets up the layer canvases of the interface and places windows under them. onCreate decides
 * which root holds the scene singleton slot, then fills the canvas slots that are still empty;
 * CanvasOf and SortWindow read those slots, so windows can be placed once it has run.
 * EnsureInstance adds the component and then reads the slot back, because onCreate is what fills
 * it.
 */
#include "game/ui/UIRootTwoD.h"

#include <typeindex>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameContext.h"
#include "game/ui/ZarnGraphicRaycaster.h"

namespace game {

STRATA_REGISTER_COMPONENT(UIRootTwoD);

UIRootTwoD* UIRootTwoD::Instance() {
    auto* c = GameContext::current().sceneSingleton(std::type_index(typeid(UIRootTwoD)));
    // The slot is keyed by this class's type and onCreate stores a UIRootTwoD in it, which is what
    // makes the static_cast valid.
    return static_cast<UIRootTwoD*>(c);
}

UIRootTwoD* UIRootTwoD::EnsureInstance() {
    if (auto* root = Instance()) return root;
    auto* obj = engine::Engine::current().scene().createObject("UIRoot");
    obj->add<UIRootTwoD>();
    return Instance();
}

void UIRootTwoD::fields(engine::FieldVisitor& v) {
    v.refField("normalCanvas", normalCanvas);
    v.refField("modalCanvas", modalCanvas);
    v.refField("tipCanvas", tipCanvas);
    v.refField("systemCanvas", systemCanvas);
    v.refField("topCanvas", topCanvas);
}

void UIRootTwoD::onCreate() {
    auto* existing = Instance();
    // A duplicate must leave before registering or building, or it would replace the first root in
    // the slot.
    if (existing && existing != this) {
        engine::logWarning(" UIRoot2D Already Awaked !!! ");
        engine::Engine::current().scene().destroy(object());
        return;
    }
    GameContext::current().setSceneSingleton(std::type_index(typeid(UIRootTwoD)), this);
    BuildMissingCanvases();
}

void UIRootTwoD::BuildMissingCanvases() {
    struct Layer {
        engine::ComponentRef<engine::ui::Canvas>* slot;
        WindowType type;
    };
    const Layer layers[] = {{&normalCanvas, WindowType::Normal},
                            {&modalCanvas, WindowType::Modal},
                            {&tipCanvas, WindowType::Tips},
                            {&systemCanvas, WindowType::System},
                            {&topCanvas, WindowType::Top}};
    auto& scene = engine::Engine::current().scene();
    for (auto& layer : layers) {
        // A canvas set by the template keeps its own sorting order; the step below applies to
        // built ones.
        if (layer.slot->get()) continue;
        auto* obj = scene.createObject(std::string(engine::enumName(layer.type)) + "Canvas", object());
        obj->setLayer(object()->layer());
        obj->addMissing<engine::ui::RectTransform>();
        auto* canvas = obj->add<engine::ui::Canvas>();
        // Normal is 0, Modal is 1 and gets 100, Top is 4 and gets 400, which leaves room for
        // orders in between.
        canvas->sortingOrder = static_cast<int>(layer.type) * kLayerSortStep;
        obj->add<ZarnGraphicRaycaster>();
        layer.slot->ref = canvas;
    }
}

engine::ui::Canvas* UIRootTwoD::CanvasOf(WindowType winType) const {
    switch (winType) {
    case WindowType::Normal: return normalCanvas.get();
    case WindowType::Modal: return modalCanvas.get();
    case WindowType::Tips: return tipCanvas.get();
    case WindowType::System: return systemCanvas.get();
    case WindowType::Top: return topCanvas.get();
    }
    // Reached for a number cast to WindowType that matches no layer; SortWindow then leaves the
    // window where it is.
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
    auto* canvas = CanvasOf(winType);
    auto* win = winTransform.object();
    if (!canvas || !win) return;
    win->setParent(canvas->object(), false);
}

}  // namespace game
