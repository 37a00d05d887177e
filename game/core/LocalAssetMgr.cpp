/*
 * Turns short resource names into asset paths and asks the current engine's asset store for them.
 * Each loader adds its own fixed folder or prefix, and a null result is logged and handed on, so
 * callers must test what they get. Nothing is kept here between calls.
 */
#include "game/core/LocalAssetMgr.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace game {

namespace {
engine::Assets& assets() { return engine::Engine::current().assets(); }

// Passes the asset through unchanged, null included, so a loader can log and return in one
// expression. The failure text needs its trailing space, since the path is appended directly.
template <class T>
std::shared_ptr<const T> checked(std::shared_ptr<const T> asset, std::string_view failure, const std::string& path) {
    if (!asset) engine::logError(std::string(failure) + path);
    return asset;
}
}  // namespace

// The callback runs on failure too, with null, so it must test its argument. An empty callback is
// allowed, and the load and its logging still happen.
void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(std::shared_ptr<const engine::TextAsset>)>& callback) {
    std::string path = std::string(basic_refdata) + std::string(name);
    auto text = checked(assets().loadText(path), "Failed Load_RefData from ", path);
    if (callback) callback(text);
}

// Window templates carry a file prefix: "MainWindow" becomes "ui/Win_MainWindow".
std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UI(std::string_view name) {
    std::string path = std::string(basic_ui) + "Win_" + std::string(name);
    return checked(assets().loadTemplate(path), "Failed UIPrb_Local from ", path);
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    std::string path = std::string(basic_ui) + "Prefab/" + std::string(name);
    return checked(assets().loadTemplate(path), "Failed Load_UIPrefab from ", path);
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_Prefab(std::string_view name) {
    std::string path = "Prefab/" + std::string(name);
    return checked(assets().loadTemplate(path), "Failed Load_UIPrefab from ", path);
}

// The path must be built exactly as in Load_Prefab, or the later load would not match the
// prefetched one.
void LocalAssetMgr::Prefetch_Prefab(std::string_view name) { assets().prefetchTemplate("Prefab/" + std::string(name)); }

// Pack and name form the path: "Icons" and "Coin" give "Atlas/Icons/Coin". The message is
// assembled here because text follows the path, which checked() cannot do.
std::shared_ptr<const engine::Sprite> LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    std::string path = "Atlas/" + std::string(pack) + "/" + std::string(name);
    auto sprite = assets().loadSprite(path);
    if (!sprite) engine::logError("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

std::shared_ptr<const engine::AudioClip> LocalAssetMgr::Load_Music(std::string_view name) {
    std::string path = std::string(basic_music) + std::string(name);
    return checked(assets().loadClip(path), "Failed Load_Music from ", path);
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_Avatar(std::string_view name) {
    std::string path = "Atlas/Avatar/" + std::string(name);
    return checked(assets().loadTemplate(path), "Failed Load_UIPrefab from ", path);
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_Anim(std::string_view name) {
    std::string path = "Atlas/Anim/" + std::string(name);
    return checked(assets().loadTemplate(path), "Failed Load_Anim from ", path);
}

void LocalAssetMgr::UnloadUnusedAssets() { assets().unloadUnused(); }

}  // namespace game
