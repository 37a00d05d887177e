#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Enum.h"

namespace game {

// The game's one way to the preferences store: typed getters and setters, most called the moment a value
// changes. Doubles, longs and dates are stored as en-US text by their owners.
class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    // A 64-bit integer; an int stored under the key reads the same.
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static void SetLong(std::string_view key, int64_t value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    // Reads the int under the key (default 1 or 0); true exactly when it is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    // Makes every write so far durable at once.
    static void SaveData();
    static void DeleteAll();

    // Keys given as an enumeration member use the member's name.
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static int GetInt(E key, int defaultValue) {
        return GetInt(engine::enumText(key), defaultValue);
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static void SetInt(E key, int value) {
        SetInt(engine::enumText(key), value);
    }
    static int GetInt(int key, int defaultValue) { return GetInt(std::to_string(key), defaultValue); }
    static void SetInt(int key, int value) { SetInt(std::to_string(key), value); }
};

}  // namespace game
