#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Scene;
class SceneObject;
class Component;
namespace input {
class Input;
}
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

// What a scripted "click object" found at the object's centre.
struct ClickReport {
    bool ok = false;             // the hit is the object or lies below it; press and release were queued
    SceneObject* hit = nullptr;  // what the raycast found instead (null: nothing)
    std::string hitPath;         // its path, for the failure message
    glm::vec2 position{0.0f};    // the screen point used
    bool offScreen = false;      // the point lies outside the screen: no finger can press there
};

// The interface's pointer router, layout pass and draw-list source (one per engine).
//
// Hit tests go through the canvases from the top (sortingOrder descending, then later in the hierarchy
// first) and, in each, from the last drawn graphic back: the first active, enabled graphic with raycastTarget
// whose rect contains the point, inside every RectMask above it and not below a CanvasGroup that lets hits
// through, is the hit. Each event kind goes to the nearest object from the hit up its parents that handles
// that kind. The targets are kept as weak references and re-checked (alive, active, enabled) before every
// handler; up and end-of-drag go only to the press's targets, and a click needs the release to find the same
// click target. Moving more than dragThreshold reference pixels from the press starts a drag, which cancels
// the click.
class EventSystem {
public:
    EventSystem(Scene& scene, input::Input& input);
    ~EventSystem();

    // The frame's input dispatch: routes this frame's pointer state.
    void dispatch();
    // The frame's layout phase: grid layouts (parents before children), then scroll clamps.
    void layout();
    // Lays out the subtree at once, for code that needs positions before the layout phase.
    static void forceLayout(SceneObject* root);

    RaycastHit raycast(glm::vec2 screenPt) const;
    // Every hit under the point, front to back.
    std::vector<RaycastHit> raycastAll(glm::vec2 screenPt) const;
    // The last hit test of the pointer found a hit-target graphic.
    bool isPointerOverUI() const { return overUi_; }
    SceneObject* pressedObject() const { return pressHit_.get(); }
    bool dragging() const { return dragging_; }

    // Queues a press and a release at the centre of `obj`'s rect when the raycast there finds it (or
    // something below it). Down shows on the next frame, up and the click on the one after.
    ClickReport clickObject(SceneObject* obj);

    DrawList buildDrawList() const;
    // Metrics for text layout in the draw list; null restores the fixed fallback.
    void setFontMetrics(std::shared_ptr<const FontMetrics> metrics);
    const FontMetrics& fontMetrics() const { return *metrics_; }

    float dragThreshold = 10.0f;  // reference pixels

private:
    void press(const RaycastHit& hit, glm::vec2 pos);
    void release(const RaycastHit& hit, glm::vec2 pos, bool cancelled);
    void hover(const RaycastHit& hit, glm::vec2 pos);
    void send(PointerEventType type, const Ref<SceneObject>& target, const PointerEventData& data);
    static SceneObject* findHandler(SceneObject* from, PointerEventType type);
    PointerEventData eventData(glm::vec2 pos) const;

    Scene& scene_;
    input::Input& input_;
    std::shared_ptr<const FontMetrics> metrics_;
    bool overUi_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    bool clickCancelled_ = false;
    glm::vec2 pressPos_{0.0f};
    glm::vec2 delta_{0.0f};
    float pressScale_ = 1.0f;
    Ref<SceneObject> pressHit_;
    Ref<SceneObject> downTarget_;
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> dragTarget_;
    Ref<SceneObject> hoverTarget_;
};

}  // namespace engine::ui
