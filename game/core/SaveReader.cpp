/*
 * Turns stored preference values into numbers the game can use. Each reader looks up the key,
 * returns the default silently when it is missing, then checks kind and range before any narrowing
 * cast. A value that fails goes to Prefs::rejected together with the replacement that is returned.
 * PeekInt alone skips the range checks and the log.
 */
#include "game/core/SaveReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"

namespace game {

namespace {

using Value = engine::Prefs::Value;

const Value* find(std::string_view key) { return engine::Engine::current().prefs().find(key); }

std::string kindOf(const Value& v) {
    if (std::holds_alternative<int64_t>(v)) return "an int";
    if (std::holds_alternative<float>(v)) return "a float";
    return "a text";
}

std::string text(int v) { return std::to_string(v); }

// The int row under the key; nothing for a missing key, and nothing, logged with `def` as the value used, for
// another kind.
const int64_t* intRow(std::string_view key, int def) {
    const Value* v = find(key);
    if (!v) return nullptr;
    const auto* i = std::get_if<int64_t>(v);
    if (!i) engine::Prefs::rejected(key, *v, kindOf(*v) + ", not an int", text(def));
    return i;
}

}  // namespace

int SaveReader::Count(std::string_view key, int def, int lo, int hi) {
    const int64_t* i = intRow(key, def);
    if (!i) return def;
    // Looked up again because the log call needs the whole Value; intRow has already shown that
    // the key exists.
    const Value* v = find(key);
    if (*i < lo || *i > hi) {
        // With 0..10, a stored 12 gives 10 and a stored -3 gives 0.
        const int used = *i < lo ? lo : hi;
        engine::Prefs::rejected(key, *v, "outside " + text(lo) + ".." + text(hi), text(used));
        return used;
    }
    return static_cast<int>(*i);
}

double SaveReader::Money(std::string_view key, double def, Sign sign) {
    const Value* v = find(key);
    if (!v) return def;
    std::optional<double> number;
    if (const auto* s = std::get_if<std::string>(v))
        number = engine::text::parseDouble(*s);
    else if (const auto* i = std::get_if<int64_t>(v))
        number = static_cast<double>(*i);
    else
        number = static_cast<double>(std::get<float>(*v));
    const std::string shownDef = engine::text::formatNumber(def, "0");
    if (!number) {
        engine::Prefs::rejected(key, *v, "not a number", shownDef);
        return def;
    }
    // Must precede the sign test: NaN compares false with 0 and would pass it.
    if (!std::isfinite(*number)) {
        engine::Prefs::rejected(key, *v, "not finite", shownDef);
        return def;
    }
    if (*number < 0 && sign == Sign::NeverNegative) {
        engine::Prefs::rejected(key, *v, "below 0", "0");
        return 0.0;
    }
    return *number;
}

int SaveReader::Id(std::string_view key, int def, const std::vector<int>& ids, std::string_view what, UnknownId unknown,
                   bool aboveLastValid) {
    const int64_t* i = intRow(key, def);
    if (!i) return def;
    const Value* v = find(key);
    // Tested on the 64-bit value, since a cast to int first could turn a huge number into a
    // valid-looking id.
    const bool fitsInt = *i >= INT32_MIN && *i <= INT32_MAX;
    // Handled before anything else because ids.back() below needs a non-empty list.
    if (ids.empty()) {
        if (fitsInt) return static_cast<int>(*i);
        engine::Prefs::rejected(key, *v, "outside the int range", text(def));
        return def;
    }
    // With ids 1, 2, 5, a stored 9 is kept as 9; only a value too large for int is cut to
    // INT32_MAX.
    if (aboveLastValid && *i > ids.back()) {
        if (fitsInt) return static_cast<int>(*i);
        engine::Prefs::rejected(key, *v, "outside the int range", text(INT32_MAX));
        return INT32_MAX;
    }
    if (fitsInt && std::binary_search(ids.begin(), ids.end(), static_cast<int>(*i))) return static_cast<int>(*i);
    int used = def;
    if (unknown == UnknownId::Nearest) {
        // The first id not below the value, or the one before it when that is at least as near.
        auto it = std::lower_bound(ids.begin(), ids.end(), *i, [](int id, int64_t x) { return id < x; });
        // Above every id, so the last one is nearest; there is no element to dereference here.
        if (it == ids.end()) {
            used = ids.back();
        } else {
            used = *it;
            // With ids 10 and 20, a stored 15 is 5 from both and gives 10, while 16 gives 20. A
            // value below the first id has no predecessor and takes the first.
            if (it != ids.begin() && *i - *std::prev(it) <= static_cast<int64_t>(*it) - *i) used = *std::prev(it);
        }
    }
    engine::Prefs::rejected(key, *v, "not " + std::string(what), text(used));
    return used;
}

std::optional<int64_t> SaveReader::PeekInt(std::string_view key) {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<int64_t>(v)) return *i;
    return std::nullopt;
}

}  // namespace game
