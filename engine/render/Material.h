#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine::render {

enum class Shader { Lit = 0, Unlit = 1, Transparent = 2, Dissolve = 3 };
// "Lit", "Unlit", "Transparent", "Dissolve"; -1 for another name.
int shaderFromName(std::string_view name);

// How a surface is drawn. Material assets ("Materials/<name>.json": {"shader": "Lit", "color": "#RRGGBB[AA]",
// "floats": {"_DissolveCutoff": 1}}) are shared: changing one changes every renderer that uses it, which is what
// the game wants for shared effect colours. A renderer's own instance is a copy made on first use.
struct Material {
    std::string name;
    Shader shader = Shader::Lit;
    glm::vec4 color{1.0f};  // straight RGBA 0..1
    glm::vec4 emission{0.0f};
    std::map<std::string, float, std::less<>> floats;
    std::string texture;  // sprite or image path, empty for none
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};

    float getFloat(std::string_view key, float fallback = 0.0f) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void setFloat(std::string_view key, float v) { floats[std::string(key)] = v; }
};

// Parses a material asset's JSON text; null (and `error`) when it is not one.
std::shared_ptr<Material> parseMaterial(std::string_view json, std::string_view name, std::string* error);

}  // namespace engine::render
