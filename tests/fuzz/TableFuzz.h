#pragma once

#include <span>
#include <string_view>

namespace fuzz {

// The tables TableText can load, in the order its first byte picks them (byte % count): the 23 tables of the
// start-up load in load order, then the two that are never loaded (sign, task).
std::span<const std::string_view> TableFuzzTables();

}  // namespace fuzz
