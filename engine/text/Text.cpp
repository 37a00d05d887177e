#include "engine/text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>
#include <vector>

namespace engine::text {

namespace {

constexpr std::string_view kInfinity = "\u221E";  // "∞"
constexpr std::string_view kNaN = "NaN";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string nonFiniteText(double v) {
    if (std::isnan(v)) return std::string(kNaN);
    return v < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
}

// Lays out a shortest round-trip reading (significant digits and the decimal exponent of the first one) the way
// the en-US default text does: plain decimal, unless the exponent reaches the type's general precision (or the
// digit count, when there are more digits than that) or falls to -5 and below; then "d.dddE+XX".
std::string layoutShortest(bool negative, std::string_view digits, int exponent, int precision) {
    std::string out;
    if (negative) out += '-';
    const int count = static_cast<int>(digits.size());
    if (exponent >= std::max(count, precision) || exponent <= -5) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits.substr(1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10) out += '0';
        out += std::to_string(e);
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            out.append(digits);
            out.append(static_cast<size_t>(intDigits - count), '0');
        } else {
            out.append(digits.substr(0, static_cast<size_t>(intDigits)));
            out += '.';
            out.append(digits.substr(static_cast<size_t>(intDigits)));
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits);
    }
    return out;
}

// Splits to_chars' shortest scientific text ("-1.25e+03") into sign, digits and exponent.
template <typename T>
std::string shortestText(T v, int precision) {
    if (!std::isfinite(v)) return nonFiniteText(static_cast<double>(v));
    if (v == 0) return "0";  // also for -0: a game text never shows "-0"
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    std::string_view text(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    return layoutShortest(negative, digits, exponent, precision);
}

// ---- custom numeric patterns ----

struct PatternToken {
    enum Kind { IntDigit, FracDigit, Point, Literal } kind;
    char placeholder = 0;  // '0' or '#' for digit tokens
    std::string text;      // for literals
};

struct Pattern {
    std::vector<PatternToken> tokens;
    int intPlaces = 0;
    int fracPlaces = 0;
    int minIntDigits = 0;   // places from the first '0' left of the point up to the point
    int minFracDigits = 0;  // places up to the last '0' right of the point
    int percents = 0;
    bool hasPoint = false;
};

Pattern parsePattern(std::string_view p) {
    Pattern pat;
    int firstIntZero = -1;
    auto literal = [&](std::string_view s) {
        if (!pat.tokens.empty() && pat.tokens.back().kind == PatternToken::Literal)
            pat.tokens.back().text.append(s);
        else
            pat.tokens.push_back({PatternToken::Literal, 0, std::string(s)});
    };
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '0' || c == '#') {
            if (pat.hasPoint) {
                if (c == '0') pat.minFracDigits = pat.fracPlaces + 1;
                ++pat.fracPlaces;
                pat.tokens.push_back({PatternToken::FracDigit, c, {}});
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = pat.intPlaces;
                ++pat.intPlaces;
                pat.tokens.push_back({PatternToken::IntDigit, c, {}});
            }
        } else if (c == '.') {
            if (!pat.hasPoint) {  // later points are ignored
                pat.hasPoint = true;
                pat.tokens.push_back({PatternToken::Point, 0, {}});
            }
        } else if (c == '%') {
            ++pat.percents;
            literal("%");
        } else if (c == '\\') {
            if (i + 1 < p.size()) literal(p.substr(++i, 1));
        } else if (c == '\'' || c == '"') {
            const size_t close = p.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? p.size() : close;
            literal(p.substr(i + 1, end - i - 1));
            i = end;
        } else {
            literal(p.substr(i, 1));
        }
    }
    pat.minIntDigits = firstIntZero < 0 ? 0 : pat.intPlaces - firstIntZero;
    return pat;
}

// The exact decimal value of |v|: all digits, and how many of them stand before the point. A double is
// m·2^e, so it has exactly max(0, −e) fraction digits once trailing zero bits of m are dropped; asking to_chars
// for that many gives the expansion with no rounding at all.
void exactDigits(double a, std::string& digits, int& pointPos) {
    int e = 0;
    const double m = std::frexp(a, &e);
    uint64_t mant = static_cast<uint64_t>(std::ldexp(m, 53));
    int e2 = e - 53;
    int fracDigits = 0;
    if (mant != 0) {
        while ((mant & 1u) == 0) {
            mant >>= 1;
            ++e2;
        }
        fracDigits = e2 < 0 ? -e2 : 0;
    }
    std::string buf(static_cast<size_t>(fracDigits) + 400, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, fracDigits);
    digits.clear();
    pointPos = -1;
    for (const char* q = buf.data(); q != res.ptr; ++q) {
        if (*q == '.')
            pointPos = static_cast<int>(digits.size());
        else
            digits += *q;
    }
    if (pointPos < 0) pointPos = static_cast<int>(digits.size());
}

}  // namespace

// ---- default texts ----

std::string toText(int64_t v) {
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), res.ptr);
}

std::string toText(double v) { return shortestText(v, 15); }

std::string toText(float v) { return shortestText(v, 7); }

std::string toText(bool v) { return v ? "True" : "False"; }

std::string toText(const Arg& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
                return x;
            else
                return toText(x);
        },
        v);
}

// ---- composite formatting ----

std::string format(std::string_view pattern, std::span<const Arg> args, bool* ok) {
    bool good = true;
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                out += '}';  // stray closing brace
                good = false;
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A placeholder: digits only up to the closing brace. Anything else (an alignment or format part, a
        // name, a missing brace, an index without argument) stays as written.
        size_t j = i + 1;
        uint64_t index = 0;
        bool overflow = false;
        while (j < pattern.size() && isDigit(pattern[j])) {
            index = index * 10 + static_cast<uint64_t>(pattern[j] - '0');
            if (index > 1000000) overflow = true;
            ++j;
        }
        const bool wellFormed = j > i + 1 && j < pattern.size() && pattern[j] == '}';
        if (wellFormed && !overflow && index < args.size()) {
            out += toText(args[static_cast<size_t>(index)]);
            i = j + 1;
        } else if (wellFormed) {
            out.append(pattern.substr(i, j + 1 - i));
            good = false;
            i = j + 1;
        } else {
            // Only the opening brace is stray; what follows is scanned again, so "{x{0}" still fills {0}.
            out += '{';
            good = false;
            ++i;
        }
    }
    if (ok) *ok = good;
    return out;
}

// ---- custom numeric patterns ----

std::string formatNumber(double v, std::string_view pattern) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (pattern.empty()) return toText(v);
    const Pattern pat = parsePattern(pattern);

    bool negative = std::signbit(v);
    std::string digits;
    int pointPos = 0;
    exactDigits(std::fabs(v), digits, pointPos);
    pointPos += 2 * pat.percents;  // each '%' is ×100: a shift of the exact digits, no binary multiply
    if (pointPos > static_cast<int>(digits.size())) digits.append(static_cast<size_t>(pointPos) - digits.size(), '0');

    // Round half away from zero at the last fraction place. The digits are exact, so a '5' or more in the first
    // dropped place means the value is at or above the half.
    const size_t keep = static_cast<size_t>(pointPos + pat.fracPlaces);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            size_t k = keep;
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            } else {
                ++digits[k - 1];
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    if (std::all_of(digits.begin(), digits.end(), [](char d) { return d == '0'; })) negative = false;

    std::string intDigits = digits.substr(0, static_cast<size_t>(pointPos));
    const size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits.erase(0, firstNonZero == std::string::npos ? intDigits.size() : firstNonZero);
    if (static_cast<int>(intDigits.size()) < pat.minIntDigits)
        intDigits.insert(0, static_cast<size_t>(pat.minIntDigits) - intDigits.size(), '0');
    std::string fracDigits = digits.substr(static_cast<size_t>(pointPos));
    while (static_cast<int>(fracDigits.size()) > pat.minFracDigits && fracDigits.back() == '0') fracDigits.pop_back();

    std::string out;
    if (negative) out += '-';
    const int intCount = static_cast<int>(intDigits.size());
    int intSeen = 0;
    int fracSeen = 0;
    for (const PatternToken& t : pat.tokens) {
        switch (t.kind) {
        case PatternToken::IntDigit: {
            // Digits beyond the pattern's places all go to the first place; a place shows a digit when the
            // number (after zero padding) reaches that far.
            if (intSeen == 0 && intCount > pat.intPlaces)
                out.append(intDigits, 0, static_cast<size_t>(intCount - pat.intPlaces));
            const int fromRight = pat.intPlaces - 1 - intSeen;
            if (fromRight < intCount) out += intDigits[static_cast<size_t>(intCount - 1 - fromRight)];
            ++intSeen;
            break;
        }
        case PatternToken::Point:
            if (pat.intPlaces == 0) out += intDigits;  // ".00" still shows the whole part
            if (!fracDigits.empty()) out += '.';
            break;
        case PatternToken::FracDigit:
            if (fracSeen < static_cast<int>(fracDigits.size())) out += fracDigits[static_cast<size_t>(fracSeen)];
            ++fracSeen;
            break;
        case PatternToken::Literal: out += t.text; break;
        }
    }
    return out;
}

// ---- parsing ----

std::optional<int64_t> parseLong(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (s.empty() || !isDigit(s[0])) return std::nullopt;  // "+-1"
    }
    if (s.empty()) return std::nullopt;
    int64_t value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> parseInt(std::string_view s) {
    const auto v = parseLong(s);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

namespace {

// [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], nothing else. Checked by hand because
// from_chars also takes "inf", "nan" and stops quietly at the first character it does not know.
template <typename T>
std::optional<T> parseReal(std::string_view s) {
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    size_t i = 0;
    int leadingExp = 0;  // decimal position of the first significant digit relative to the point
    bool anyDigit = false;
    bool significant = false;
    int intDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        anyDigit = true;
        if (s[i] != '0') significant = true;
        if (significant) ++intDigits;
        ++i;
    }
    if (significant) leadingExp = intDigits - 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        int place = -1;
        while (i < s.size() && isDigit(s[i])) {
            anyDigit = true;
            if (!significant && s[i] != '0') {
                significant = true;
                leadingExp = place;
            }
            --place;
            ++i;
        }
    }
    if (!anyDigit) return std::nullopt;
    int64_t exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        while (i < s.size() && isDigit(s[i])) {
            if (exp < 100000000) exp = exp * 10 + (s[i] - '0');
            ++i;
        }
        if (expNegative) exp = -exp;
    }
    if (i != s.size()) return std::nullopt;

    T value{};
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is an error.
        if (significant && leadingExp + exp < 0) return negative ? -T(0) : T(0);
        return std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<float> parseFloat(std::string_view s) { return parseReal<float>(s); }

std::optional<double> parseDouble(std::string_view s) { return parseReal<double>(s); }

std::optional<bool> parseBool(std::string_view s) {
    s = trim(s);
    if (equalsIgnoreCase(s, "true")) return true;
    if (equalsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

// ---- ASCII helpers ----

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    if (pos == 0) return s;
    out.append(s, pos, std::string::npos);
    return out;
}

}  // namespace engine::text
