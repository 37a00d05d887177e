#pragma once

#include <string_view>

namespace game {

// Reads an en-US decimal number (the wallets' saved text). On success stores it and returns true; on any
// failure (empty or malformed text) stores 0, logs `str` + " Error:" + the reason, and returns false.
bool TryDoubleParse(std::string_view str, double& value);

}  // namespace game
