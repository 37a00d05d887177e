#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/ui/WindowTypes.h"

namespace game {

// The settings of one window, set on its template next to the window class; code only reads them.
class WindowInfo : public engine::Component {
    STRATA_COMPONENT(WindowInfo)
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;       // seconds, both animations
    bool closeOnEmpty = false;   // a tap outside the content closes the window
    bool mask = false;           // a dim mask lies behind the window while it is open
    glm::vec3 defaultPos{0.0f};  // where the Position animation starts (open) and ends (close)
    glm::vec3 openPos{0.0f};     // local position of the open window
    int group = 0;               // opening a window of group g != 0 first closes the open windows of g

    void fields(engine::FieldVisitor& v) override;
};

}  // namespace game
