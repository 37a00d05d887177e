#pragma once

#include <string_view>

// Fuzz entry points: each takes any bytes, must not crash or hang, and aborts on a broken invariant.
namespace fuzz {
void ScenarioScript(std::string_view data);
}  // namespace fuzz
