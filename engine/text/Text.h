#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine::text {

// en-US text of numbers and composite formatting. Never reads the process locale.

// One argument of a composite format. Enumerations are passed as their member name (a string).
using Arg = std::variant<int64_t, double, float, bool, std::string>;

// Composite formatting: "{0}", "{1}", ... replaced by the arguments' default text; "{{" and "}}" are braces.
// Never throws: a placeholder without an argument, or a stray brace, stays in the text literally and
// `*ok` (when given) is set false.
std::string format(std::string_view pattern, std::span<const Arg> args, bool* ok = nullptr);

// Default text: integers plain decimal; doubles the shortest round-trip form, with an exponent written
// "E+15" / "E-05" when the decimal exponent is >= 15 or <= -5 (a number with more than 15 significant digits
// stays plain up to its digit count: 1234567890123456 has no exponent); floats the shortest round-trip float,
// laid out the same way with 7 in place of 15 (1e7f is "1E+07"); bools "True"/"False"; zero "0" (also -0);
// non-finite values "∞", "-∞", "NaN".
std::string toText(int64_t v);
inline std::string toText(int v) { return toText(static_cast<int64_t>(v)); }  // else ambiguous for int
std::string toText(double v);
std::string toText(float v);
std::string toText(bool v);
inline std::string toText(const char* v) { return v ? v : ""; }  // not the bool overload
std::string toText(const Arg& v);

// Custom numeric patterns: "0", "#0", "#0.0", "#0.00", "0.0", "0%", "00", "000", "0000" and the like
// ('0' and '#' digit places, '.', '%' multiplies by 100, other characters literal). Rounds half away from
// zero on the exact binary value; no group separators; never prints "-0"; huge values print every digit.
std::string formatNumber(double v, std::string_view pattern);

// Strict parsing. Integers: optional sign and digits only ("2.5" fails). Reals: surrounding white space
// trimmed, optional sign, '.' decimal point, optional exponent; group separators, hex, inf, nan and
// overflow fail. Bools: "True"/"False" in any letter case.
std::optional<int32_t> parseInt(std::string_view s);
std::optional<int64_t> parseLong(std::string_view s);
std::optional<float> parseFloat(std::string_view s);
std::optional<double> parseDouble(std::string_view s);
std::optional<bool> parseBool(std::string_view s);

// ASCII helpers.
std::string_view trim(std::string_view s);  // white space: space, \t, \r, \n, \v, \f
bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);

}  // namespace engine::text
