/*
 * Turns template JSON into node trees and node trees into scene objects, and clones live objects.
 * parse tries the quick TemplateText reader first and falls back on the JSON library when that
 * gives up. instantiate and cloneObject share one plan: build the whole copy under an inactive
 * root so no hook runs, then fill in the component fields, when the objects their references name
 * exist, and last set the root's own active flag, which lets the hooks run. Both go through each
 * component's fields(), with a visitor that reads JSON, collects values or applies them.
 */
#include "engine/core/Template.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

using json = nlohmann::json;

// One parsed object. The defaults are what a key left out of the template means. Building a copy
// just reads the nodes, so one template serves many copies.
struct Template::Node {
    std::string name;
    std::string tag;
    bool active = true;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
    struct Comp {
        std::string type;
        bool enabled = true;
        // Stays null when the template gives no fields; instantiate then leaves the component's
        // own defaults.
        json fields;
    };
    std::vector<Comp> comps;
    // Held by pointer, so a node keeps its address while its siblings' vector grows; the unknown
    // layer list stores such addresses.
    std::vector<std::unique_ptr<Node>> children;
};

Template::~Template() = default;

namespace {

// Anything but an array of three keeps the default. A string among the three throws instead, which
// parse turns into an error.
glm::vec3 readVec3(const json& j, glm::vec3 def) {
    if (!j.is_array() || j.size() != 3) return def;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The general reader: value() throws when a key holds the wrong type, and the exception ends the
// whole parse.
std::unique_ptr<Template::Node> readNode(const json& j) {
    auto n = std::make_unique<Template::Node>();
    n->name = j.value("name", std::string());
    n->tag = j.value("tag", std::string());
    n->active = j.value("active", true);
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string()) {
            // An unknown name is warned about and put on layer 0, so the object still loads.
            int l = layers::nameToLayer(it->get<std::string>());
            if (l < 0) logWarning("[engine] template: unknown layer \"" + it->get<std::string>() + "\"");
            n->layer = l < 0 ? 0 : l;
        } else if (it->is_number_integer()) {
            n->layer = it->get<int>();
        }
    }
    if (j.contains("position")) n->position = readVec3(j["position"], n->position);
    if (j.contains("euler")) n->euler = readVec3(j["euler"], n->euler);
    if (j.contains("scale")) n->scale = readVec3(j["scale"], n->scale);
    if (j.contains("components"))
        for (auto& c : j["components"]) {
            Template::Node::Comp comp;
            comp.type = c.value("type", std::string());
            comp.enabled = c.value("enabled", true);
            // Copied whole and kept as JSON, because just the component's fields() knows what
            // types it wants.
            if (c.contains("fields")) comp.fields = c["fields"];
            n->comps.push_back(std::move(comp));
        }
    if (j.contains("children"))
        for (auto& c : j["children"]) n->children.push_back(readNode(c));
    return n;
}

// Reads the shape the template files have (objects of known keys, three-number vectors, component lists,
// plain strings) straight into nodes, and builds JSON values only for the components' fields. The general
// parser built a whole document first, copied each component's fields out of it and then freed it: that was
// most of the cost of loading the large scenes. Anything outside that shape (an escape sequence other than the
// simple ones, a key given twice, a value of an unexpected type, a syntax error) makes `read` give up, and the
// caller parses the text the general way, so every such case, and every error text, stays as it was.
class TemplateText {
public:
    // Keeps pointers into the text, so the text must outlive the reader.
    explicit TemplateText(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Fills `root` from the whole text; false leaves nothing behind but a partly filled `root`.
    bool read(Template::Node& root) {
        space();
        if (!node(root, 0)) return false;
        space();
        // Text left over after the root node is a failure too, so the general parser gets to
        // report it.
        return p_ == end_;
    }

    // Layer names the layer list does not know, met while reading, by node.
    const std::vector<std::pair<const Template::Node*, std::string>>& unknownLayers() const { return unknownLayers_; }

private:
    // Deeper than any template goes; past it the general parser takes over.
    static constexpr int kMaxDepth = 256;

    // Keeps the three number kinds of the JSON library apart, so a field value ends up with the
    // type the general parser would give it.
    struct Number {
        enum Kind { Signed, Unsigned, Float } kind = Unsigned;
        int64_t i = 0;
        uint64_t u = 0;
        double d = 0;
        template <class T>
        T as() const {
            return kind == Signed ? static_cast<T>(i) : kind == Unsigned ? static_cast<T>(u) : static_cast<T>(d);
        }
    };

    void space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Skips white space first and moves past the character just on a match, so a failed take can
    // be followed by another try.
    bool take(char c) {
        space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool peek(char c) {
        space();
        return p_ != end_ && *p_ == c;
    }
    // Does not look at what follows the word: in truex the word passes and the caller fails on the
    // x, where it needs a comma or a closing bracket.
    bool word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // One UTF-8 sequence starting at p_ (a byte of 0x80 or more), as the general parser accepts them.
    bool utf8(std::string& out) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(p_[k]); };
        const unsigned char c = b(0);
        size_t n = 0;
        // Bounds for the second byte alone. E0 and F0 raise the lower one to keep out overlong
        // forms; ED lowers the upper one to keep out surrogates, F4 to stop at U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Needs the lead byte and n more. With one byte left and n = 1 this gives 1 <= 1 and fails
        // before b(1) could read past the end.
        if (static_cast<size_t>(end_ - p_) <= n) return false;
        if (b(1) < lo || b(1) > hi) return false;
        for (size_t k = 2; k <= n; ++k)
            if (b(k) < 0x80 || b(k) > 0xBF) return false;
        out.append(p_, n + 1);
        p_ += n + 1;
        return true;
    }

    bool string(std::string& out) {
        if (!take('"')) return false;
        out.clear();
        for (;;) {
            // Plain ASCII is copied a run at a time; quotes, backslashes, control characters and
            // bytes of 0x80 or more end the run and are handled below.
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!utf8(out)) return false;
                continue;
            }
            // A backslash: the one-letter escapes; \u sequences are left to the general parser.
            if (++p_ == end_) return false;
            switch (*p_++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
            }
        }
    }

    // A number of the JSON grammar: an integer without a fraction or exponent that fits its type keeps it
    // (signed when negative), any other number is a double.
    bool number(Number& out) {
        space();
        const char* start = p_;
        const auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (!digit()) return false;
        // A leading zero stands alone: in 012 the number ends after the 0 and the caller then
        // fails on the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) ++p_;
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        // So 7 is unsigned, -7 signed and 7.0 a double. An integer too large for its type, such as
        // 18446744073709551616, falls through and is read as a double.
        if (integral) {
            if (negative) {
                auto r = std::from_chars(start, p_, out.i);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out.kind = Number::Signed;
                    return true;
                }
            } else {
                auto r = std::from_chars(start, p_, out.u);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out.kind = Number::Unsigned;
                    return true;
                }
            }
        }
        auto r = std::from_chars(start, p_, out.d);
        // A number beyond the range of a double, such as 1e999, is left to the general parser,
        // which reports it.
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(out.d)) return false;
        out.kind = Number::Float;
        return true;
    }

    bool boolean(bool& out) {
        space();
        if (word("true")) {
            out = true;
            return true;
        }
        if (word("false")) {
            out = false;
            return true;
        }
        return false;
    }

    // Any JSON value, as the general parser would build it.
    bool value(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        space();
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': {
            ++p_;
            out = json::object();
            // The empty object is taken first, as the loop needs at least one key. A comma before
            // the closing brace fails, because string(key) then finds no quote.
            if (take('}')) return true;
            std::string key;
            do {
                if (!string(key) || !take(':')) return false;
                json v;
                if (!value(v, depth + 1)) return false;
                out[key] = std::move(v);  // a repeated key keeps its last value, as the general parser does
            } while (take(','));
            return take('}');
        }
        case '[': {
            ++p_;
            out = json::array();
            if (take(']')) return true;
            do {
                json v;
                if (!value(v, depth + 1)) return false;
                out.push_back(std::move(v));
            } while (take(','));
            return take(']');
        }
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
        case 'f': {
            bool b = false;
            if (!boolean(b)) return false;
            out = b;
            return true;
        }
        case 'n':
            if (!word("null")) return false;
            out = nullptr;
            return true;
        default: {
            Number n;
            if (!number(n)) return false;
            if (n.kind == Number::Signed)
                out = n.i;
            else if (n.kind == Number::Unsigned)
                out = n.u;
            else
                out = n.d;
            return true;
        }
        }
    }

    // Exactly three numbers. A shorter or longer array fails the whole read, and readVec3 then
    // keeps the default for it.
    bool vec3(glm::vec3& out) {
        if (!take('[')) return false;
        for (int k = 0; k < 3; ++k) {
            if (k > 0 && !take(',')) return false;
            Number n;
            if (!number(n)) return false;
            out[k] = n.as<float>();
        }
        return take(']');
    }

    bool component(Template::Node::Comp& c, int depth) {
        if (!take('{')) return false;
        if (take('}')) return true;
        // One bit per known key: a second type finds bit 1 already in seen and the read fails.
        // Unknown keys have bit 0, so they may repeat.
        unsigned seen = 0;
        std::string key;
        do {
            if (!string(key) || !take(':')) return false;
            const std::string_view k = key;
            unsigned bit = 0;
            bool ok = true;
            if (k == "type") {
                bit = 1;
                ok = string(c.type);
            } else if (k == "enabled") {
                bit = 2;
                ok = boolean(c.enabled);
            } else if (k == "fields") {
                bit = 4;
                ok = value(c.fields, depth + 1);
            } else {
                // Read and dropped: the value must still be passed over and its syntax checked.
                json ignored;
                ok = value(ignored, depth + 1);
            }
            if (!ok || (seen & bit)) return false;
            seen |= bit;
        } while (take(','));
        return take('}');
    }

    // Fills the node in place as the keys come, in any order. On failure the values read so far
    // stay, so the tree must be thrown away.
    bool node(Template::Node& n, int depth) {
        if (depth > kMaxDepth) return false;
        if (!take('{')) return false;
        if (take('}')) return true;
        // For a node with name and layer, seen goes from 0 to 1 to 9; a second layer would meet
        // bit 8 and fail.
        unsigned seen = 0;
        std::string key;
        std::string layerName;
        do {
            if (!string(key) || !take(':')) return false;
            const std::string_view k = key;
            unsigned bit = 0;
            bool ok = true;
            if (k == "name") {
                bit = 1;
                ok = string(n.name);
            } else if (k == "tag") {
                bit = 2;
                ok = string(n.tag);
            } else if (k == "active") {
                bit = 4;
                ok = boolean(n.active);
            } else if (k == "layer") {
                bit = 8;
                // A layer is a name or a number; the quote tells which without being consumed.
                if (peek('"')) {
                    ok = string(layerName);
                    if (ok) {
                        int l = layers::nameToLayer(layerName);
                        // Noted, not logged: if the read fails later, readNode goes through the
                        // text again and gives the warning itself.
                        if (l < 0) unknownLayers_.emplace_back(&n, layerName);
                        n.layer = l < 0 ? 0 : l;
                    }
                } else {
                    Number num;
                    // The number must fit an int. 3000000000 is unsigned and fails the upper test;
                    // a signed one is zero or less, so the lower test is enough for it. The upper
                    // test compares u itself, since 18446744073709551615 would turn into -1 as
                    // int64_t.
                    ok = number(num) && num.kind != Number::Float && num.as<int64_t>() >= INT32_MIN &&
                         (num.kind == Number::Signed || num.u <= static_cast<uint64_t>(INT32_MAX));
                    if (ok) n.layer = num.as<int>();
                }
            } else if (k == "position") {
                bit = 16;
                ok = vec3(n.position);
            } else if (k == "euler") {
                bit = 32;
                ok = vec3(n.euler);
            } else if (k == "scale") {
                bit = 64;
                ok = vec3(n.scale);
            } else if (k == "components") {
                bit = 128;
                ok = take('[');
                if (ok && !take(']')) {
                    do {
                        Template::Node::Comp& c = n.comps.emplace_back();
                        ok = component(c, depth + 1);
                    } while (ok && take(','));
                    ok = ok && take(']');
                }
            } else if (k == "children") {
                bit = 256;
                ok = take('[');
                if (ok && !take(']')) {
                    do {
                        ok = node(*n.children.emplace_back(std::make_unique<Template::Node>()), depth + 1);
                    } while (ok && take(','));
                    ok = ok && take(']');
                }
            } else {
                json ignored;
                ok = value(ignored, depth + 1);
            }
            if (!ok || (seen & bit)) return false;
            seen |= bit;
        } while (take(','));
        return take('}');
    }

    const char* p_;
    const char* end_;
    // In reading order, at most one for each node, since a second layer key fails.
    std::vector<std::pair<const Template::Node*, std::string>> unknownLayers_;
};

// The warnings for unknown layer names, in the order the general reader gives them: the nodes depth first.
void warnUnknownLayers(const Template::Node& n,
                       const std::vector<std::pair<const Template::Node*, std::string>>& unknown) {
    // The list can hold a child before its parent, when children comes before layer in the text;
    // the walk over the tree puts the parent first.
    for (auto& [node, name] : unknown)
        if (node == &n) logWarning("[engine] template: unknown layer \"" + name + "\"");
    for (auto& c : n.children) warnUnknownLayers(*c, unknown);
}

bool parseColour(const std::string& s, glm::vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1, 1, 1, 1};
    // #FF8000 gives i = 0, 1 and 2: 255/255 = 1, 128/255 = about 0.5 and 0, and alpha keeps its 1.
    // With nine characters i = 3 sets the alpha as well.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after all digits have passed, so a bad colour leaves the field as it was.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Gives the first component in the object's order that accepts lets through; without a test, the
// first one there is.
Component* findComponent(SceneObject* obj, bool (*accepts)(const Component*)) {
    if (!obj) return nullptr;
    for (size_t i = 0; i < obj->componentCount(); ++i) {
        Component* c = obj->component(i);
        if (!accepts || accepts(c)) return c;
    }
    return nullptr;
}

// Sets fields from a template's JSON. Reference paths are relative to the copy's root.
class JsonReader : public FieldVisitor {
public:
    JsonReader(const json& fields, SceneObject* root, std::string where)
        : f_(fields), root_(root), where_(std::move(where)) {}

    void field(std::string_view n, bool& v) override {
        get(n, [&](const json& j) { v = j.get<bool>(); });
    }
    void field(std::string_view n, int& v) override {
        get(n, [&](const json& j) { v = j.get<int>(); });
    }
    void field(std::string_view n, float& v) override {
        get(n, [&](const json& j) { v = j.get<float>(); });
    }
    void field(std::string_view n, double& v) override {
        get(n, [&](const json& j) { v = j.get<double>(); });
    }
    void field(std::string_view n, std::string& v) override {
        get(n, [&](const json& j) { v = j.get<std::string>(); });
    }
    // at() throws when the array is too short, and get turns that into a warning; v keeps its
    // value, as it is assigned after all parts are read. Extra numbers are ignored.
    void field(std::string_view n, glm::vec2& v) override {
        get(n, [&](const json& j) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; });
    }
    void field(std::string_view n, glm::vec3& v) override {
        get(n, [&](const json& j) { v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; });
    }
    void field(std::string_view n, glm::vec4& v) override {
        get(n, [&](const json& j) {
            if (j.is_string()) {
                if (!parseColour(j.get<std::string>(), v)) throw std::runtime_error("bad colour");
            } else {
                v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
            }
        });
    }
    void field(std::string_view n, Ref<SceneObject>& v) override {
        get(n, [&](const json& j) { v = resolve(j.get<std::string>()); });
    }
    // The JSON names the object, not the component: the reference gets the first component there
    // that accepts lets through, or null when there is none.
    void field(std::string_view n, ComponentRefBase& v) override {
        auto acc = accepts;
        get(n, [&](const json& j) { v.ref = findComponent(resolve(j.get<std::string>()), acc); });
    }
    void field(std::string_view n, std::vector<int>& v) override {
        get(n, [&](const json& j) { v = j.get<std::vector<int>>(); });
    }
    void field(std::string_view n, std::vector<float>& v) override {
        get(n, [&](const json& j) { v = j.get<std::vector<float>>(); });
    }
    void field(std::string_view n, std::vector<std::string>& v) override {
        get(n, [&](const json& j) { v = j.get<std::vector<std::string>>(); });
    }
    void field(std::string_view n, std::vector<glm::vec3>& v) override {
        get(n, [&](const json& j) {
            v.clear();
            for (auto& e : j) v.push_back({e.at(0).get<float>(), e.at(1).get<float>(), e.at(2).get<float>()});
        });
    }
    void field(std::string_view n, std::vector<Ref<SceneObject>>& v) override {
        get(n, [&](const json& j) {
            v.clear();
            for (auto& e : j) v.push_back(resolve(e.get<std::string>()));
        });
    }

protected:
    // An enum may be written as its number or by name. The number is stored as it is, with no
    // check against the enum's values.
    void enumValue(std::string_view n, int& v, int (*fromName)(std::string_view)) override {
        get(n, [&](const json& j) {
            if (j.is_number_integer())
                v = j.get<int>();
            else
                v = fromName(j.get<std::string>());
        });
    }

private:
    // A missing key leaves the component's default. An exception from set is caught for each
    // field, so one bad value does not stop the fields after it.
    template <class F>
    void get(std::string_view n, F&& set) {
        auto it = f_.find(n);
        if (it == f_.end()) return;
        try {
            set(*it);
        } catch (const std::exception& e) {
            logWarning("[engine] template " + where_ + ": field " + std::string(n) + " ignored (" + e.what() + ")");
        }
    }
    SceneObject* resolve(const std::string& path) {
        // Paths start below the copy's root and leave its name out; an empty path gives the root
        // itself.
        SceneObject* o = root_->find(path);
        if (!o) logWarning("[engine] template " + where_ + ": no object at \"" + path + "\"");
        return o;
    }
    const json& f_;
    SceneObject* root_;
    std::string where_;
};

SceneObject* buildNode(Scene& scene, const Template::Node& n, SceneObject* parent, bool isRoot,
                       std::vector<std::pair<Component*, const json*>>& pending, const std::string& where) {
    SceneObject* obj = scene.createObject(n.name, parent);
    // Built inactive so no hook runs before the whole copy exists.
    obj->setActive(isRoot ? false : n.active);
    obj->setTag(n.tag);
    obj->setLayer(n.layer);
    obj->transform().setLocalPosition(n.position);
    obj->transform().setLocalEuler(n.euler);
    obj->transform().setLocalScale(n.scale);
    for (auto& c : n.comps) {
        auto comp = ComponentRegistry::instance().make(c.type);
        if (!comp) {
            logWarning("[engine] template " + where + ": unknown component type \"" + c.type + "\"");
            continue;
        }
        // Set before attach, while there is no object for a hook to run on.
        comp->setEnabled(c.enabled);
        Component* raw = obj->attach(std::move(comp));
        // Fields wait until the whole tree exists, since a path may name an object built later.
        // The pointer leads into the template, which must stay alive until they are read.
        pending.emplace_back(raw, &c.fields);
    }
    for (auto& ch : n.children) buildNode(scene, *ch, obj, false, pending, where);
    return obj;
}

// Copies declared field values from one component to another of the same type.
using FieldValue = std::variant<bool, int, float, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                                Ref<SceneObject>, Ref<Component>, std::vector<int>, std::vector<float>,
                                std::vector<std::string>, std::vector<glm::vec3>, std::vector<Ref<SceneObject>>>;

// Reads a component's fields into a flat list. Names are dropped: position is the key, so
// Collector and Applier depend on fields() visiting the same fields in the same order for both
// components.
class Collector : public FieldVisitor {
public:
    std::vector<FieldValue> values;
    void field(std::string_view, bool& v) override { values.emplace_back(v); }
    void field(std::string_view, int& v) override { values.emplace_back(v); }
    void field(std::string_view, float& v) override { values.emplace_back(v); }
    void field(std::string_view, double& v) override { values.emplace_back(v); }
    void field(std::string_view, std::string& v) override { values.emplace_back(v); }
    void field(std::string_view, glm::vec2& v) override { values.emplace_back(v); }
    void field(std::string_view, glm::vec3& v) override { values.emplace_back(v); }
    void field(std::string_view, glm::vec4& v) override { values.emplace_back(v); }
    void field(std::string_view, Ref<SceneObject>& v) override { values.emplace_back(v); }
    void field(std::string_view, ComponentRefBase& v) override { values.emplace_back(v.ref); }
    void field(std::string_view, std::vector<int>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<float>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<std::string>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<glm::vec3>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<Ref<SceneObject>>& v) override { values.emplace_back(v); }

protected:
    // Enums travel as int, so no name lookup is needed.
    void enumValue(std::string_view, int& v, int (*)(std::string_view)) override { values.emplace_back(v); }
};

// Writes the collected values into the copy in visiting order, then turns references to copied
// objects and components towards their copies through the two maps.
class Applier : public FieldVisitor {
public:
    Applier(const std::vector<FieldValue>& values, const std::unordered_map<const SceneObject*, SceneObject*>& objs,
            const std::unordered_map<const Component*, Component*>& comps)
        : values_(values), objs_(objs), comps_(comps) {}

    void field(std::string_view, bool& v) override { take(v); }
    void field(std::string_view, int& v) override { take(v); }
    void field(std::string_view, float& v) override { take(v); }
    void field(std::string_view, double& v) override { take(v); }
    void field(std::string_view, std::string& v) override { take(v); }
    void field(std::string_view, glm::vec2& v) override { take(v); }
    void field(std::string_view, glm::vec3& v) override { take(v); }
    void field(std::string_view, glm::vec4& v) override { take(v); }
    void field(std::string_view, Ref<SceneObject>& v) override {
        if (take(v)) v = remap(v);
    }
    void field(std::string_view, ComponentRefBase& v) override {
        if (take(v.ref)) {
            // A component outside the copied tree, or one that was not copied, is not in the map;
            // the reference then keeps pointing at the original.
            auto it = comps_.find(v.ref.get());
            if (it != comps_.end()) v.ref = it->second;
        }
    }
    void field(std::string_view, std::vector<int>& v) override { take(v); }
    void field(std::string_view, std::vector<float>& v) override { take(v); }
    void field(std::string_view, std::vector<std::string>& v) override { take(v); }
    void field(std::string_view, std::vector<glm::vec3>& v) override { take(v); }
    void field(std::string_view, std::vector<Ref<SceneObject>>& v) override {
        if (take(v))
            for (auto& r : v) r = remap(r);
    }

protected:
    void enumValue(std::string_view, int& v, int (*)(std::string_view)) override { take(v); }

private:
    template <class T>
    bool take(T& out) {
        if (i_ >= values_.size()) return false;
        // The index moves on even when the type does not match, so one mismatch does not shift the
        // fields after it.
        if (auto* p = std::get_if<T>(&values_[i_++])) {
            out = *p;
            return true;
        }
        return false;
    }
    Ref<SceneObject> remap(const Ref<SceneObject>& r) {
        // A reference into the copied tree points at its copy; one outside it is kept.
        auto it = objs_.find(r.get());
        return it != objs_.end() ? Ref<SceneObject>(it->second) : r;
    }
    const std::vector<FieldValue>& values_;
    size_t i_ = 0;
    const std::unordered_map<const SceneObject*, SceneObject*>& objs_;
    const std::unordered_map<const Component*, Component*>& comps_;
};

// Same build order as buildNode, with a live object as the source. The maps and pairs must be
// complete before fields are applied, so this copies no declared field values itself.
SceneObject* copyTree(Scene& scene, const SceneObject& src, SceneObject* parent, bool isRoot,
                      std::unordered_map<const SceneObject*, SceneObject*>& objs,
                      std::unordered_map<const Component*, Component*>& comps,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject* obj = scene.createObject(src.name(), parent);
    obj->setActive(isRoot ? false : src.selfActive());
    obj->setTag(src.tag());
    obj->setLayer(src.layer());
    obj->transform().setLocalPosition(src.transform().localPosition());
    obj->transform().setLocalEuler(src.transform().localEuler());
    obj->transform().setLocalScale(src.transform().localScale());
    objs[&src] = obj;
    for (size_t i = 0; i < src.componentCount(); ++i) {
        const Component* sc = src.component(i);
        auto c = ComponentRegistry::instance().make(sc->typeName());
        if (!c) continue;  // unregistered (code-only) components are not copied
        c->setEnabled(sc->enabled());
        Component* raw = obj->attach(std::move(c));
        comps[sc] = raw;
        pairs.emplace_back(sc, raw);
    }
    for (size_t i = 0; i < src.childCount(); ++i) copyTree(scene, *src.child(i), obj, false, objs, comps, pairs);
    return obj;
}

}  // namespace

// Gives null and fills error when the text is bad; the caller sees no exception from the JSON
// library.
std::shared_ptr<const Template> Template::parse(std::string_view text, std::string name, std::string* error) {
    try {
        auto t = std::shared_ptr<Template>(new Template());
        t->name_ = std::move(name);
        auto root = std::make_unique<Node>();
        TemplateText reader(text);
        if (reader.read(*root)) {
            if (!reader.unknownLayers().empty()) warnUnknownLayers(*root, reader.unknownLayers());
            t->root_ = std::move(root);
        } else {
            json j = json::parse(text);
            // Starts from a new node: whatever the quick reader left in root is dropped.
            t->root_ = readNode(j);
        }
        // A root without a name takes the template's, so a copy is not called just "(Clone)".
        if (t->root_->name.empty()) t->root_->name = t->name_;
        return t;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

SceneObject* instantiate(Scene& scene, const std::shared_ptr<const Template>& tpl, SceneObject* parent) {
    if (!tpl) {
        logError("[engine] instantiate: no template");
        return nullptr;
    }
    std::vector<std::pair<Component*, const json*>> pending;
    SceneObject* root = buildNode(scene, tpl->root(), parent, true, pending, tpl->name());
    root->setName(tpl->root().name + "(Clone)");
    for (auto& [c, fields] : pending) {
        if (!fields || fields->is_null()) continue;
        JsonReader reader(*fields, root, tpl->name());
        c->fields(reader);
    }
    // Runs onCreate and onEnable for the tree, now with the fields set, if the root is active in
    // the template and the parent is active. Otherwise the hooks wait.
    root->setActive(tpl->root().active);
    return root;
}

SceneObject* cloneObject(Scene& scene, const SceneObject& source, SceneObject* parent) {
    std::unordered_map<const SceneObject*, SceneObject*> objs;
    std::unordered_map<const Component*, Component*> comps;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* root = copyTree(scene, source, parent, true, objs, comps, pairs);
    root->setName(source.name() + "(Clone)");
    // Runs after the whole tree is copied: a field on the source that points at its child then
    // finds that child in objs and gets the copy, while a reference to an object outside the tree
    // stays shared.
    for (auto& [src, dst] : pairs) {
        Collector collect;
        // fields() takes a non-const component because the same call serves writing; Collector
        // just copies values out, so it leaves the source unchanged.
        const_cast<Component*>(src)->fields(collect);
        Applier apply(collect.values, objs, comps);
        dst->fields(apply);
    }
    // The source's own flag, not its state in the tree: a copy of a self-active object below an
    // inactive parent becomes active when placed under an active one.
    root->setActive(source.selfActive());
    return root;
}

}  // namespace engine
