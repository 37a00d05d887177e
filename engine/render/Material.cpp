/*
 * Turns a material asset's JSON text into a Material, starting from the defaults and overwriting
 * only what the keys present provide. The first bad value abandons the parse, so a caller gets a
 * finished material or null with a reason. Keys it does not look for are ignored.
 */
#include "engine/render/Material.h"

#include <exception>

#include <nlohmann/json.hpp>

namespace engine::render {

namespace {

using json = nlohmann::json;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
bool readColour(const json& j, glm::vec4& out, std::string& why) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            why = "colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA";
            return false;
        }
        // Starting from 1 leaves alpha opaque when only three components are given. The result is
        // built in c, so a failure leaves out untouched.
        glm::vec4 c(1.0f);
        // Each step takes two digits: 7 characters give three components, 9 give four. "#FF8000"
        // becomes 255, 128, 0, that is 1.0, about 0.502 and 0.0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) {
                why = "colour \"" + s + "\" has a non-hex digit";
                return false;
            }
            c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = c;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                why = "colour components must be numbers";
                return false;
            }
            // Numbers are stored without clamping, so a component above 1 passes through.
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        out = c;
        return true;
    }
    why = "a colour is \"#RRGGBB[AA]\" or [r, g, b(, a)]";
    return false;
}

// Fails without a reason string, as the caller has its own message; out changes only on success.
bool readVec2(const json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

// Matches exact case. The result is an int so that -1 can stand for an unknown name; check it
// before casting to Shader.
int shaderFromName(std::string_view name) {
    if (name == "Lit") return static_cast<int>(Shader::Lit);
    if (name == "Unlit") return static_cast<int>(Shader::Unlit);
    if (name == "Transparent") return static_cast<int>(Shader::Transparent);
    if (name == "Dissolve") return static_cast<int>(Shader::Dissolve);
    return -1;
}

std::shared_ptr<Material> parseMaterial(std::string_view text, std::string_view name, std::string* error) {
    // error may be null, and it is written only on failure.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = why;
        return nullptr;
    };
    // The false turns off parse exceptions: bad text gives a discarded value, which is tested
    // next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("a material is a JSON object");
    auto m = std::make_shared<Material>();
    m->name = std::string(name);
    std::string why;
    try {
        if (auto it = j.find("shader"); it != j.end()) {
            if (!it->is_string()) return fail("\"shader\" must be a name");
            int s = shaderFromName(it->get<std::string>());
            if (s < 0) return fail("unknown shader \"" + it->get<std::string>() + "\"");
            m->shader = static_cast<Shader>(s);
        }
        // The && order matters: the colour is read only if the key exists, and why is filled only
        // when reading fails, giving for example: color: colour "red" is not #RRGGBB or #RRGGBBAA.
        if (auto it = j.find("color"); it != j.end() && !readColour(*it, m->color, why)) return fail("color: " + why);
        if (auto it = j.find("emission"); it != j.end() && !readColour(*it, m->emission, why))
            return fail("emission: " + why);
        if (auto it = j.find("floats"); it != j.end()) {
            if (!it->is_object()) return fail("\"floats\" must be an object of numbers");
            // Names are not checked against the shader, so a misspelt one is stored without an
            // error.
            for (auto f = it->begin(); f != it->end(); ++f) {
                if (!f->is_number()) return fail("float \"" + f.key() + "\" is not a number");
                m->floats[f.key()] = f->get<float>();
            }
        }
        if (auto it = j.find("texture"); it != j.end()) {
            if (!it->is_string()) return fail("\"texture\" must be a path");
            // Only the path is kept; nothing here opens the texture or checks that it exists.
            m->texture = it->get<std::string>();
        }
        if (auto it = j.find("textureOffset"); it != j.end() && !readVec2(*it, m->textureOffset))
            return fail("\"textureOffset\" must be [x, y]");
        if (auto it = j.find("textureScale"); it != j.end() && !readVec2(*it, m->textureScale))
            return fail("\"textureScale\" must be [x, y]");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return m;
}

}  // namespace engine::render
