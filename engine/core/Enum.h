#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Compile-time name tables for enumerations whose member names are data (table cells, save keys, paths).
//   #define MY_KINDS(X) X(Mining, 1) X(Cow, 2)
//   STRATA_DEFINE_ENUM(FactoryType, MY_KINDS)
// gives `enum class FactoryType : int` plus enumName / enumParse / enumText below (found by argument lookup).
struct EnumMember {
    int value;
    std::string_view name;
};

#define STRATA_ENUM_MEMBER_(m, v) m = v,
#define STRATA_ENUM_ENTRY_(m, v) ::engine::EnumMember{static_cast<int>(E::m), #m},
#define STRATA_DEFINE_ENUM(Name, LIST) \
    enum class Name : int { LIST(STRATA_ENUM_MEMBER_) }; \
    inline std::span<const ::engine::EnumMember> strataEnumMembers(const Name*) { \
        using E = Name; \
        static const ::engine::EnumMember members[] = {LIST(STRATA_ENUM_ENTRY_)}; \
        return members; \
    } \
    inline constexpr std::string_view strataEnumTypeName(const Name*) { return #Name; }

bool asciiEqualsIgnoreCase(std::string_view a, std::string_view b);

template <class E>
std::span<const EnumMember> enumMembers() {
    return strataEnumMembers(static_cast<const E*>(nullptr));
}

template <class E>
constexpr std::string_view enumTypeName() {
    return strataEnumTypeName(static_cast<const E*>(nullptr));
}

// The member's name, or "" when the value is no member.
template <class E>
std::string_view enumName(E e) {
    for (auto& m : enumMembers<E>())
        if (m.value == static_cast<int>(e)) return m.name;
    return {};
}

// The member's name, or the number for a value that is no member (an enum's default text).
template <class E>
std::string enumText(E e) {
    auto n = enumName(e);
    return n.empty() ? std::to_string(static_cast<int>(e)) : std::string(n);
}

template <class E>
std::optional<E> enumParse(std::string_view text, bool ignoreCase = true) {
    for (auto& m : enumMembers<E>())
        if (ignoreCase ? asciiEqualsIgnoreCase(m.name, text) : m.name == text) return static_cast<E>(m.value);
    return std::nullopt;
}

template <class E>
bool enumIsMember(int value) {
    for (auto& m : enumMembers<E>())
        if (m.value == value) return true;
    return false;
}

}  // namespace engine
