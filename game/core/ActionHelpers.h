#pragma once

#include <string>
#include <vector>

#include "engine/text/Text.h"
#include "engine/ui/Button.h"

namespace game::actions {

// The argument i of a player action as a whole number; the error text for the script line, or empty.
inline std::string intArg(const std::vector<std::string>& a, size_t i, int& out, const char* what) {
    if (i >= a.size()) return std::string("expected ") + what;
    auto v = engine::text::parseInt(a[i]);
    if (!v) return std::string("not a number: ") + a[i];
    out = *v;
    return {};
}

// A button a finger could press now: active in the hierarchy, interactable, and hooked to its window or panel.
inline bool pressable(const engine::ui::Button* b) { return b && b->clickable() && b->listenerCount() > 0; }

// A press of the button, through its click as a tap would; false when it is not there to press.
inline bool press(engine::ui::Button* b) {
    if (!pressable(b)) return false;
    b->click();
    return true;
}

}  // namespace game::actions
