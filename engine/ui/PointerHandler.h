#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

// Screen pixels, origin bottom-left.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int pointerId = 0;
};

// Implemented by components that take pointer events. The router sends each event kind to the nearest object,
// from the hit graphic up its parents, with an active, enabled component that handles that kind.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventType type) const = 0;
    virtual void onPointer(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace engine::ui
