#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Template;
struct AnimController;
class NavArea;
namespace render {
struct Material;
}

struct TextAsset {
    std::string name;  // the last path segment
    std::string text;
};

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};

struct AudioClip {
    std::string name;
    float lengthSeconds = 0;
};

// Packaged resources by extension-less path under the assets folder ("refdata/floor" -> refdata/floor.txt).
// Loads are synchronous and cached by path; a miss yields null (the game logs its own failure texts, the
// platform only at Debug). A path that would leave the assets folder ("..", absolute, backslashes) is refused.
class Assets {
public:
    explicit Assets(std::string root);

    const std::string& root() const { return root_; }
    static bool safePath(std::string_view path);

    std::shared_ptr<const TextAsset> loadText(std::string_view path);
    std::shared_ptr<const Template> loadTemplate(std::string_view path);
    // Starts reading and parsing a template on a worker thread, for a large one that will be asked for soon:
    // loadTemplate then waits for that work instead of doing it. Cached, already started or missing: nothing.
    void prefetchTemplate(std::string_view path);
    std::shared_ptr<const Sprite> loadSprite(std::string_view path);
    std::shared_ptr<const AudioClip> loadClip(std::string_view path);
    // "Materials/<name>": the one shared, mutable material of that path.
    std::shared_ptr<render::Material> loadMaterial(std::string_view path);
    // "Anim/<name>": an animator controller.
    std::shared_ptr<const AnimController> loadAnimController(std::string_view path);
    // "Nav/<name>": a nav area. Polygons that cannot be walked on are logged and left out; a file that is not an
    // area is logged and gives an empty one.
    std::shared_ptr<const NavArea> loadNavArea(std::string_view path);
    // Drops cached entries that nothing else holds.
    void unloadUnused();

private:
    std::string resolve(std::string_view path, std::initializer_list<const char*> extensions) const;
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const TextAsset>> texts_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    struct ParsedTemplate {
        std::shared_ptr<const Template> tpl;
        bool read = false;
        std::string error;
    };
    static ParsedTemplate readTemplate(const std::string& file, std::string name);
    // Reads under way; one destroyed waits for its worker, which touches nothing else here.
    std::unordered_map<std::string, std::future<ParsedTemplate>> prefetched_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::unordered_map<std::string, std::shared_ptr<render::Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<const AnimController>> controllers_;
    std::unordered_map<std::string, std::shared_ptr<const NavArea>> navAreas_;
};

}  // namespace engine
