// Template texts read through the direct reader and through the general JSON parser build the same copies:
// the shipped templates with the game's own components, and the edge cases of the format.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Every name but the two known ones maps to 0, the value mode already starts with, so an unknown
// name and an untouched field print alike. "Fast" gives 2.
int probeModeFromName(std::string_view name) { return name == "Slow" ? 1 : name == "Fast" ? 2 : 0; }

// A field of every kind a template can set.
class ReadProbe : public Component {
    STRATA_COMPONENT(ReadProbe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double exact = 0;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    Ref<SceneObject> target;
    ComponentRef<ReadProbe> other;
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<glm::vec3> points;
    std::vector<Ref<SceneObject>> targets;
    int mode = 0;
    // The names given here are the keys looked up in a component's "fields" object, and Printer
    // walks the same list to write the values back out. A member left out here would be neither
    // filled nor compared, so a new field kind needs a member, a line here and a Printer overload.
    void fields(FieldVisitor& v) override {
        v.field("flag", flag);
        v.field("count", count);
        v.field("speed", speed);
        v.field("exact", exact);
        v.field("label", label);
        v.field("size", size);
        v.field("offset", offset);
        v.field("colour", colour);
        v.field("target", target);
        // A component reference goes through its own call and reaches Printer as ComponentRefBase.
        // In the first case "other":"A" names an object, and the reference is to the ReadProbe on
        // it.
        v.refField("other", other);
        v.field("ids", ids);
        v.field("weights", weights);
        v.field("names", names);
        v.field("points", points);
        v.field("targets", targets);
        // The cases write this field both as a name ("Fast") and as a plain number (2), so both
        // spellings pass through the two readers.
        v.enumField("mode", mode, probeModeFromName);
    }
};
// The texts name their components by "type", so the probe has to be registered under its name
// before any text that uses it is built.
STRATA_REGISTER_COMPONENT(ReadProbe);

// Hexadecimal floating point loses no bits, so two values that differ only in the last bit print
// differently, and -0 keeps its sign. A decimal format with few digits would hide a reader that
// rounds 0.1 or 1e-7 another way. The longest result is far shorter than the buffer.
std::string num(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

// References print as paths because the two builds hold different objects at different addresses.
// The object's own name always appears, while the topmost ancestor is left out: B under A under R
// under a parentless holder prints R/A/B.
std::string path(const SceneObject* o) {
    if (!o) return "<null>";
    std::string p = o->name();
    for (const SceneObject* up = o->parent(); up && up->parent(); up = up->parent()) p = up->name() + "/" + p;
    return p;
}

// Writes every declared field's value, floats exactly.
class Printer : public FieldVisitor {
public:
    // Gathers the fields of one component on one line. dumpObject takes a fresh Printer for each
    // component, so nothing carries over from the one before.
    std::ostringstream out;
    void field(std::string_view n, bool& v) override { put(n, v ? "true" : "false"); }
    void field(std::string_view n, int& v) override { put(n, std::to_string(v)); }
    void field(std::string_view n, float& v) override { put(n, num(v)); }
    void field(std::string_view n, double& v) override { put(n, num(v)); }
    void field(std::string_view n, std::string& v) override { put(n, "\"" + v + "\""); }
    void field(std::string_view n, glm::vec2& v) override { put(n, num(v.x) + "," + num(v.y)); }
    void field(std::string_view n, glm::vec3& v) override { put(n, vec(v)); }
    void field(std::string_view n, glm::vec4& v) override {
        put(n, num(v.x) + "," + num(v.y) + "," + num(v.z) + "," + num(v.w));
    }
    void field(std::string_view n, Ref<SceneObject>& v) override { put(n, path(v.get())); }
    // The pointer is tested before its object is asked for, so an unset reference prints as
    // <null>. The type name follows the path because one object can carry several components.
    void field(std::string_view n, ComponentRefBase& v) override {
        put(n, v.ref ? path(v.ref->object()) + ":" + std::string(v.ref->typeName()) : "<null>");
    }
    void field(std::string_view n, std::vector<int>& v) override {
        std::string s;
        for (int i : v) s += std::to_string(i) + ";";
        put(n, s);
    }
    void field(std::string_view n, std::vector<float>& v) override {
        std::string s;
        for (float f : v) s += num(f) + ";";
        put(n, s);
    }
    // Each element is quoted and closed with a semicolon, which keeps an empty list (nothing after
    // the equals sign) apart from a list that holds one empty string ("";).
    void field(std::string_view n, std::vector<std::string>& v) override {
        std::string s;
        for (auto& e : v) s += "\"" + e + "\";";
        put(n, s);
    }
    void field(std::string_view n, std::vector<glm::vec3>& v) override {
        std::string s;
        for (auto& e : v) s += vec(e) + ";";
        put(n, s);
    }
    void field(std::string_view n, std::vector<Ref<SceneObject>>& v) override {
        std::string s;
        for (auto& e : v) s += path(e.get()) + ";";
        put(n, s);
    }

protected:
    // The stored number is what the two builds must agree on, so the name lookup passed along is
    // not used.
    void enumValue(std::string_view n, int& v, int (*)(std::string_view)) override { put(n, std::to_string(v)); }

private:
    static std::string vec(const glm::vec3& v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }
    // The leading space lets the fields follow the component's header directly on the same line.
    void put(std::string_view n, const std::string& v) { out << " " << n << "=" << v; }
};

// Writes the object, then its components, then its children, each in stored order, so a reader
// that reorders any of them shows up as a difference. Each level indents by two spaces: an object
// at depth 1 starts after two, its components after four. It recurses once per level, 301 deep for
// the nested children case.
void dumpObject(SceneObject* o, int depth, std::ostringstream& out) {
    const auto& t = o->transform();
    out << std::string(depth * 2, ' ') << o->name() << " tag=" << o->tag() << " active=" << o->selfActive()
        << " layer=" << o->layer() << " pos=" << num(t.localPosition().x) << "," << num(t.localPosition().y) << ","
        << num(t.localPosition().z) << " euler=" << num(t.localEuler().x) << "," << num(t.localEuler().y) << ","
        << num(t.localEuler().z) << " scale=" << num(t.localScale().x) << "," << num(t.localScale().y) << ","
        << num(t.localScale().z) << "\n";
    for (size_t i = 0; i < o->componentCount(); ++i) {
        Component* c = o->component(i);
        Printer p;
        // The component's own field list drives the output, so the game's components print in full
        // without this test knowing their types.
        c->fields(p);
        out << std::string(depth * 2 + 2, ' ') << "[" << c->typeName() << " enabled=" << c->enabled() << "]"
            << p.out.str() << "\n";
    }
    for (size_t i = 0; i < o->childCount(); ++i) dumpObject(o->child(i), depth + 1, out);
}

// The first line where two builds part, for a readable failure on a large template.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both lines are read before either result is looked at. Joining the reads with a
        // short-circuiting operator would leave one stream a line behind once the other has ended.
        const bool ga = static_cast<bool>(std::getline(ia, la)), gb = static_cast<bool>(std::getline(ib, lb));
        // An empty result means that no line differs; texts that differ only in a final newline
        // also end here.
        if (!ga && !gb) return "";
        // The read results are compared as well as the text: when one side has ended and the other
        // still has a blank line, both strings can be empty and only the flags tell them apart.
        if (la != lb || ga != gb)
            return "line " + std::to_string(line) + ":\n  direct:  " + (ga ? la : "<end>") +
                   "\n  general: " + (gb ? lb : "<end>");
    }
}

// The same text with an unknown key whose name is written as an escape sequence: the general parser reads
// it (and ignores the key), the direct reader leaves such texts to it.
std::string throughGeneralParser(const std::string& text) {
    const size_t brace = text.find_first_not_of(" \t\r\n");
    // A text that does not open with a brace, such as an empty one, a list or one with a byte
    // order mark, has no place for a key and comes back unchanged. Both builds then take the same
    // route.
    if (brace == std::string::npos || text[brace] != '{') return text;
    return text.substr(0, brace + 1) + R"("\u0078":0,)" + text.substr(brace + 1);
}

// Gives each test its own engine. The builds within one test share it, which is why build removes
// everything it put into the scene before it returns.
class TemplateReadTest : public ::testing::Test {
protected:
    void SetUp() override { eng = std::make_unique<Engine>(Engine::Options{}); }
    void TearDown() override { eng.reset(); }

    // Everything a copy of `text` is: its objects, their components and fields, and what was logged while
    // reading and building it. Built under an inactive parent, so no component's hooks run.
    std::string build(const std::string& text) {
        // Capturing starts before the parse, so warnings from reading and from instantiating both
        // land in the result. The capture lives for one build, which keeps the lines of the direct
        // and the general build apart.
        LogCapture logs;
        std::string error;
        // A null result marks a failed parse, with the reason left in error. The template name is
        // the same for both builds, because an object without a name can take it.
        auto tpl = Template::parse(text, "Probe", &error);
        std::ostringstream out;
        if (!tpl) {
            out << "no template: " << error << "\n";
        } else {
            SceneObject* holder = eng->scene().createObject("holder");
            holder->setActive(false);
            SceneObject* copy = instantiate(eng->scene(), tpl, holder);
            // The dump follows live objects, so it has to come before the holder is destroyed
            // together with the copy beneath it.
            dumpObject(copy, 0, out);
            eng->scene().destroy(holder);
        }
        // Log lines keep their order, so two builds that give the same warnings in a different
        // order compare as different. The case about unknown layers warning parent first depends
        // on this.
        for (const auto& line : logs.lines()) out << "log: " << line.text << "\n";
        return out.str();
    }

    // A text that is not JSON at all fails with the parser's own message, which names the place of the fault
    // (so the text with the extra key would fail at another column); any other text builds what the general
    // parser's text builds.
    void expectSameEitherWay(const std::string& text, const std::string& what) {
        const std::string direct = build(text);
        try {
            // Parsed only to sort the text into a group by the exception it raises; the value is
            // dropped. The handler for parse_error must stand before the one for its base class,
            // which would otherwise catch both.
            [[maybe_unused]] const auto parsed = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            // The whole result is compared, so the failure must also leave no log line. The
            // trailing comma and the missing brace end here.
            EXPECT_EQ(direct, "no template: " + std::string(e.what()) + "\n") << what;
            return;
        } catch (const nlohmann::json::exception&) {
            // Faults with no place in their message (a number out of range) compare as the others.
        }
        const std::string general = build(throughGeneralParser(text));
        // Comparing inside EXPECT_TRUE keeps both dumps out of the failure message, which then
        // shows only the first line where they part.
        EXPECT_TRUE(direct == general) << what << ", " << firstDifference(direct, general);
    }

    std::unique_ptr<Engine> eng;
};

TEST_F(TemplateReadTest, ShippedTemplatesBuildTheSameCopies) {
    int files = 0;
    for (const char* folder : {"Prefab", "ui"}) {
        // The iterator throws when a folder does not exist, so a wrong asset path fails the test
        // instead of skipping the folder.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(STRATA_ASSETS_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            // Binary mode hands the reader the exact bytes of the file, line endings included.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string direct = build(text.str());
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix. Without it a template that both readers refuse with the same message
            // would count as a match.
            EXPECT_EQ(direct.rfind("no template", 0), std::string::npos) << entry.path() << ": " << direct;
            const std::string general = build(throughGeneralParser(text.str()));
            EXPECT_TRUE(direct == general) << entry.path() << ", " << firstDifference(direct, general);
            ++files;
        }
    }
    // The loop passes trivially when it finds nothing, so at least one file must have been
    // compared.
    EXPECT_GT(files, 0) << "no templates found under " << STRATA_ASSETS_DIR;
}

TEST_F(TemplateReadTest, EdgeCasesOfTheFormatReadAlikeEitherWay) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Most texts differ from a plain template in one respect, so a failure points at one rule.
    // Some values are picked to expose a shortcut: layer 4294967297 is 2 to the 32nd plus 1 and
    // would turn into 1 if cut to 32 bits, and count 18446744073709551616 is one more than an
    // unsigned 64-bit integer holds.
    const std::vector<Case> cases = {
        {"every field kind",
         R"({"name":"R","components":[{"type":"ReadProbe","fields":{"flag":true,"count":-12,"speed":0.1,
            "exact":1e-7,"label":"hi","size":[1,2.5],"offset":[-0,1E2,3e-2],"colour":"#80FF0040",
            "target":"A/B","other":"A","ids":[1,-2,3],"weights":[0.5,2],"names":["x","y"],
            "points":[[1,2,3],[4,5,6]],"targets":["A","A/B"],"mode":"Fast"}}],
            "children":[{"name":"A","components":[{"type":"ReadProbe","fields":{"mode":2}}],
            "children":[{"name":"B","active":false}]}]})"},
        {"keys in any order, whitespace of every kind",
         "{\r\n\t\"children\" : [ { \"layer\" : \"Farm\" , \"name\" : \"C\" } ] ,\n \"scale\":[ 2 , 3 , 4 ],"
         "\"euler\":[10,20,30],\"position\":[1.5,-2.25,1e1],\"tag\":\"T\",\"active\":false,\"name\":\"R\"}\n"},
        {"unknown layers warn parent first even when named after the children",
         R"({"name":"R","children":[{"name":"C","layer":"Nowhere"},{"name":"D","layer":"Farm"}],"layer":"Gone"})"},
        {"layers as numbers", R"({"name":"R","layer":3,"children":[{"layer":-1},{"layer":2.5},{"layer":true}]})"},
        {"layer past the int range", R"({"name":"R","layer":4294967297})"},
        {"a key given twice keeps the last",
         R"({"name":"A","name":"B","components":[{"type":"ReadProbe","fields":{"count":1,"count":2}}]})"},
        {"component keys given twice", R"({"components":[{"type":"Nope","type":"ReadProbe"}]})"},
        {"vectors of other sizes or types are left as they were",
         R"({"position":[1,2],"euler":[1,2,3,4],"scale":"big","children":[{"position":[true,false,true]}]})"},
        {"a vector element of the wrong type", R"({"position":[1,"2",3]})"},
        {"unicode escapes", R"({"name":"\u00e9\u4e2d\ud83d\ude00","tag":"\ud800"})"},
        {"escapes and text beyond ASCII",
         R"({"name":"a\"b\\c\/d\b\f\n\r\t",)"
         "\"components\":[{\"type\":\"ReadProbe\",\"fields\":{\"label\":\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\","
         "\"names\":[\"\x7f\"]}}]}"},
        {"invalid UTF-8", "{\"name\":\"\xc3\x28\"}"},
        {"overlong and surrogate UTF-8", "{\"name\":\"\xe0\x80\xaf\",\"tag\":\"\xed\xa0\x80\"}"},
        {"truncated UTF-8", "{\"name\":\"\xf0\x9f\x98\"}"},
        {"a control character in a string", "{\"name\":\"a\tb\"}"},
        {"an unknown escape", R"({"name":"a\qb"})"},
        {"numbers past the integer types",
         R"({"components":[{"type":"ReadProbe","fields":{"count":18446744073709551616,"speed":-9223372036854775809,
            "exact":18446744073709551615,"ids":[9223372036854775807,-9223372036854775808]}}]})"},
        {"a number too large for a double", R"({"components":[{"type":"ReadProbe","fields":{"exact":1e400}}]})"},
        {"a tiny number", R"({"components":[{"type":"ReadProbe","fields":{"exact":4.9e-324,"speed":1e-320}}]})"},
        {"numbers outside the grammar", R"({"position":[01,2,3]})"},
        {"a leading plus", R"({"position":[+1,2,3]})"},
        {"a bare fraction", R"({"position":[1.,2,3]})"},
        {"mistyped field values are skipped with a warning",
         R"({"components":[{"type":"ReadProbe","fields":{"count":"x","label":7,"size":[1],"colour":"#12",
            "ids":{"a":1},"names":null,"target":"Missing","mode":[1]}}]})"},
        {"fields that are not an object", R"({"components":[{"type":"ReadProbe","fields":[1,2]}]})"},
        {"null fields", R"({"components":[{"type":"ReadProbe","fields":null}]})"},
        {"unknown keys hold any value",
         R"({"name":"R","extra":{"a":[1,{"b":null}],"c":"d"},"components":[{"type":"ReadProbe","note":[true]}]})"},
        {"components as an object", R"({"components":{"a":{"type":"ReadProbe"}}})"},
        {"a component that is not an object", R"({"components":["ReadProbe"]})"},
        {"children that are not objects", R"({"children":[1]})"},
        {"children as null", R"({"children":null})"},
        {"enabled written as a number", R"({"components":[{"type":"ReadProbe","enabled":0}]})"},
        {"a disabled component", R"({"components":[{"type":"ReadProbe","enabled":false}]})"},
        {"active written as a string", R"({"active":"yes"})"},
        {"a name that is not a string", R"({"name":5})"},
        {"empty objects and lists", R"({"components":[{}],"children":[{},{"children":[]}]})"},
        {"no name takes the template's", R"({"children":[{"name":""}]})"},
        {"a trailing comma", R"({"name":"R",})"},
        {"a missing brace", R"({"name":"R")"},
        {"text after the object", R"({"name":"R"} x)"},
        {"a comment", "{\"name\":\"R\" /* c */}"},
        {"a byte order mark", "\xef\xbb\xbf{\"name\":\"R\"}"},
        {"an empty text", ""},
        {"a list at the top", R"([{"name":"R"}])"},
        {"a string at the top", R"("R")"},
        {"literals cut short", R"({"active":tru})"},
        {"deep nesting in fields", R"({"components":[{"type":"ReadProbe","fields":{"x":)" + std::string(300, '[') +
                                       std::string(300, ']') + "}}]}"},
        {"deep nesting of children",
         [] {
             // Builds 300 objects, each the only child of the one before, around an innermost
             // empty object. Each "]}" closes one children list and the object that owns it, so
             // the closing loop must run as often as the opening one.
             std::string s;
             for (int i = 0; i < 300; ++i) s += R"({"name":"n","children":[)";
             s += "{}";
             for (int i = 0; i < 300; ++i) s += "]}";
             return s;
         }()},
    };
    for (const Case& c : cases) expectSameEitherWay(c.text, c.what);
}

}  // namespace
