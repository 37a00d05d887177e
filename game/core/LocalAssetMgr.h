#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Assets.h"
#include "game/core/Singleton.h"

namespace engine {
class Template;
}

namespace game {

// Loads the game's packaged resources by path, synchronously; each loader logs its own failure text followed
// by the full path and yields null. Paths built from data that would leave the assets folder are refused the
// same way.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";

    void Init() {}
    // Calls `callback` before returning, with the text (or null after logging).
    void Load_RefData(std::string_view name,
                      const std::function<void(std::shared_ptr<const engine::TextAsset>)>& callback);
    std::shared_ptr<const engine::Template> Load_UI(std::string_view name);
    std::shared_ptr<const engine::Template> Load_UIPrefab(std::string_view name);
    std::shared_ptr<const engine::Template> Load_Prefab(std::string_view name);
    // Starts reading a prefab in the background; a later Load_Prefab of the same name takes the result.
    void Prefetch_Prefab(std::string_view name);
    std::shared_ptr<const engine::Sprite> Load_UISprite(std::string_view pack, std::string_view name);
    std::shared_ptr<const engine::AudioClip> Load_Music(std::string_view name);
    std::shared_ptr<const engine::Template> Load_Avatar(std::string_view name);
    std::shared_ptr<const engine::Template> Load_Anim(std::string_view name);
    void UnloadUnusedAssets();
};

}  // namespace game
