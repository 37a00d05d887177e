#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Seeded mutations of a valid input, for fuzz tests that must give the same cases on every run: truncations,
// byte flips, inserted and deleted runs, duplicated lines, and tokens that break parsers (huge and non-finite
// numbers, wrong kinds, separators, control bytes, broken UTF-8).
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // One to `maxEdits` edits of `input`.
    std::string mutate(std::string_view input, int maxEdits = 4) {
        std::string s(input);
        const int edits = 1 + below(maxEdits);
        for (int i = 0; i < edits; ++i) edit(s);
        return s;
    }

    // Tokens a careless reader trips on; tests may also splice them into fields of their own.
    static const std::vector<std::string>& nastyTokens() {
        static const std::vector<std::string> tokens = {
            "",
            "-",
            "+",
            "0x1F",
            "1e308",
            "-1e308",
            "1e309",
            "NaN",
            "nan",
            "inf",
            "-inf",
            "Infinity",
            "2147483648",
            "-2147483649",
            "9223372036854775808",
            "-1",
            "-1e30",
            "1e30",
            "0.5",
            "abc",
            "1,5",
            "1.2.3",
            " 7 ",
            "\t",
            "\n",
            "\r\n",
            "\"",
            "'",
            "\\",
            "#",
            "{0}",
            "%s%n",
            "\xff",
            "\xc3",
            "\xe2\x82",
            std::string("\0", 1),
            "true",
            "null",
            "999999999999999999999999999999",
            "0.000000000000000000000000000001",
            "--",
            "[]",
            "[-1]",
        };
        return tokens;
    }

    // A number in [0, n), 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    std::mt19937_64& rng() { return rng_; }

private:
    void edit(std::string& s) {
        const auto& tokens = nastyTokens();
        const size_t at = s.empty() ? 0 : static_cast<size_t>(below(static_cast<int>(s.size()) + 1));
        switch (below(8)) {
        case 0:  // truncate
            s.resize(at);
            break;
        case 1:  // flip a byte
            if (!s.empty()) s[at % s.size()] = static_cast<char>(rng_() & 0xff);
            break;
        case 2:  // insert a token
            s.insert(at, tokens[static_cast<size_t>(below(static_cast<int>(tokens.size())))]);
            break;
        case 3: {  // delete a run
            const size_t n = static_cast<size_t>(1 + below(16));
            if (at < s.size()) s.erase(at, n);
            break;
        }
        case 4: {  // replace the word at `at` by a token
            size_t b = at, e = at;
            while (b > 0 && !isSeparator(s[b - 1])) --b;
            while (e < s.size() && !isSeparator(s[e])) ++e;
            s.replace(b, e - b, tokens[static_cast<size_t>(below(static_cast<int>(tokens.size())))]);
            break;
        }
        case 5: {  // duplicate the line at `at`
            const size_t b = s.rfind('\n', at == 0 ? 0 : at - 1);
            const size_t start = b == std::string::npos ? 0 : b + 1;
            size_t end = s.find('\n', start);
            end = end == std::string::npos ? s.size() : end + 1;
            s.insert(end, s.substr(start, end - start));
            break;
        }
        case 6:  // a separator where none was
            s.insert(at, 1, "\t\n \r;,"[below(6)]);
            break;
        default: {  // a long run of one byte
            s.insert(at, static_cast<size_t>(1 + below(300)), static_cast<char>(rng_() & 0xff));
            break;
        }
        }
    }

    static bool isSeparator(char c) { return c == '\t' || c == '\n' || c == ' ' || c == '\r'; }

    std::mt19937_64 rng_;
};

}  // namespace testing_support
