/*
 * Backs enumParse's case-insensitive name matching without consulting the locale.
 */
#include "engine/core/Enum.h"

namespace engine {

bool asciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A-Z folds, so 'C' (67) becomes 'c' (99); other bytes, UTF-8 included, compare
        // unchanged.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace engine
