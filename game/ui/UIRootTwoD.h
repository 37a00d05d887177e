#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "game/ui/WindowTypes.h"

namespace engine {
class Transform;
}

namespace game {

// The interface root: the five layer canvases windows are placed on. The first one created becomes the
// instance for the run; a later one destroys itself. Canvases the template leaves unset are built as children
// named after their layer, stacked Normal (lowest) to Top by sorting order, each with its pointer raycaster.
class UIRootTwoD : public engine::Component {
    STRATA_COMPONENT(UIRootTwoD)
public:
    engine::ComponentRef<engine::ui::Canvas> normalCanvas;
    engine::ComponentRef<engine::ui::Canvas> modalCanvas;
    engine::ComponentRef<engine::ui::Canvas> tipCanvas;
    engine::ComponentRef<engine::ui::Canvas> systemCanvas;
    engine::ComponentRef<engine::ui::Canvas> topCanvas;

    // Sorting order of the built canvases: layer value times this.
    static constexpr int kLayerSortStep = 100;

    // The live interface root of the current game, or null.
    static UIRootTwoD* Instance();
    // The live root, or a new scene object "UIRoot" carrying one (headless runs and scenes without a root).
    static UIRootTwoD* EnsureInstance();

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;

    // The canvas of a layer, or null for a value that is no layer.
    engine::ui::Canvas* CanvasOf(WindowType winType) const;
    // Moves the window under its layer's canvas keeping its local placement; any other value does nothing.
    void SortWindow(engine::Transform& winTransform, WindowType winType);

private:
    void BuildMissingCanvases();
};

}  // namespace game
