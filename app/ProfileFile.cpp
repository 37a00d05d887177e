/*
 * Reads a profile file line by line into typed key and value pairs, the second word of a line
 * choosing how the rest is read. Pairs from before a bad line stay in `values`, so a caller has to
 * check the result before using them.
 */
#include "app/ProfileFile.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/text/Text.h"

namespace {

std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

bool ProfileFile::Read(const std::string& path, Values& values, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    // Emptied only once the file is open: an unreadable one leaves the caller's old values in
    // place.
    values.clear();
    std::string line;
    // Skipped lines are counted too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view trimmed = engine::text::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        std::vector<std::string> words = splitWords(std::string(trimmed));
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (words.size() < 3) return error = where + "expected KEY int|float|string VALUE", false;
        const std::string& type = words[1];
        if (type == "int") {
            auto v = engine::text::parseLong(words[2]);
            if (!v || words.size() != 3) return error = where + "expected a whole number", false;
            values.emplace_back(words[0], static_cast<int64_t>(*v));
        } else if (type == "float") {
            auto v = engine::text::parseDouble(words[2]);
            if (!v || words.size() != 3) return error = where + "expected a number", false;
            values.emplace_back(words[0], static_cast<float>(*v));
        } else if (type == "string") {
            // The value is the rest of the line, inner spaces kept.
            std::string_view after = trimmed.substr(trimmed.find(type, words[0].size()) + type.size());
            // The search starts past the key, so a key that contains the type's name does no harm:
            // in `mystring string a b` it finds the type at 9 and keeps `a b`.
            values.emplace_back(words[0], std::string(engine::text::trim(after)));
        } else {
            return error = where + "unknown type " + type + " (int, float or string)", false;
        }
    }
    return true;
}
