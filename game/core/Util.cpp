/*
 * Static helpers that write text, sprites, positions, angles, colours and scale into engine
 * objects, and add or remove pointer-event callbacks. Each setter tests its object pointer first
 * and logs a null one, so callers need no check of their own. The position and angle setters share
 * two axis-indexed functions, and the SetRGB pair shares one that merges colours. The one piece of
 * state kept here is the cache of interface sprites, which the Image version of SetSprite fills
 * and reads; the SpriteRenderer version bypasses it.
 */
#include "game/core/Util.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/DoubleParse.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Singleton.h"

namespace game {

namespace {

// The interface sprites loaded so far, by "<atlas>/<sprite>"; a failed load is kept as null. It belongs to the
// game run, so a restart starts empty.
class SpriteCache : public Singleton<SpriteCache> {
public:
    // An absent key means not tried yet, while a present key with a null value means the load
    // failed and is not repeated.
    std::unordered_map<std::string, std::shared_ptr<const engine::Sprite>> spDic;
};

// Takes the two other coordinates from localPos, not from the transform, so axis 1, v 5 and
// localPos (1, 2, 3) give (1, 5, 3) wherever the object stood. axis must be 0, 1 or 2, since it
// indexes the vector directly.
void setAxis(engine::Transform* trans, int axis, float v, const glm::vec3& localPos, std::string_view op) {
    if (!trans) {
        engine::logError("error Util." + std::string(op) + ": null");
        return;
    }
    glm::vec3 p = localPos;
    p[axis] = v;
    trans->setLocalPosition(p);
}

void setAngle(engine::SceneObject* go, int axis, float angle, std::string_view op) {
    if (!go) {
        engine::logError("error Util." + std::string(op) + ": null");
        return;
    }
    // Unlike setAxis, this starts from the object's present angles, so the caller need not pass
    // them.
    glm::vec3 e = go->transform().localEuler();
    e[axis] = angle;
    go->transform().setLocalEuler(e);
}

glm::vec4 withRGB(const glm::vec4& current, const glm::vec4& color) { return {color.r, color.g, color.b, current.a}; }

}  // namespace

void Util::logNull(std::string_view op) { engine::logError("error Util." + std::string(op) + ": null"); }

void Util::SetExpandActive(engine::SceneObject* go, bool isActive) {
    if (!go) return logNull("SetExpandActive");
    if (go->selfActive() != isActive) go->setActive(isActive);
}

void Util::SetText(engine::ui::Text* text, std::string_view key, std::span<const engine::text::Arg> args) {
    if (!text) return logNull("SetText");
    text->text = RefLanguage::GetValueParam(key, args);
}

void Util::SetText(engine::ui::Text* text, float value) {
    if (!text) return logNull("SetText");
    text->text = engine::text::toText(value);
}

void Util::SetText(engine::ui::Text* text, const engine::CivilTime& date) {
    if (!text) return logNull("SetText");
    text->text =
        engine::text::toText(date.year) + "-" + engine::text::toText(date.month) + "-" + engine::text::toText(date.day);
}

void Util::SetSprite(engine::ui::Image* image, std::string_view spriteName, std::string_view atlasName,
                     bool setNative) {
    if (!image) return logNull("SetSprite");
    std::string key = std::string(atlasName) + "/" + std::string(spriteName);
    auto& cache = SpriteCache::Instance().spDic;
    auto it = cache.find(key);
    // The load runs only on a miss; emplace returns the iterator to the entry just stored, so hit
    // and miss continue alike from here.
    if (it == cache.end())
        it = cache.emplace(key, LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName)).first;
    const auto& sprite = it->second;
    if (!sprite) engine::logError("Sprite is null " + key);
    image->sprite = sprite;
    // Sized last, so that the call sees the sprite just assigned.
    if (setNative) image->setNativeSize();
}

void Util::SetSprite(engine::ui::SpriteRenderer* sr, std::string_view spriteName, std::string_view atlasName) {
    if (!sr) return logNull("SetSprite");
    auto sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) engine::logError("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
    sr->sprite = std::move(sprite);
}

void Util::SetPosX(engine::Transform* trans, float v, const glm::vec3& localPos) {
    setAxis(trans, 0, v, localPos, "SetPosX");
}
void Util::SetPosY(engine::Transform* trans, float v, const glm::vec3& localPos) {
    setAxis(trans, 1, v, localPos, "SetPosY");
}
void Util::SetPosZ(engine::Transform* trans, float v, const glm::vec3& localPos) {
    setAxis(trans, 2, v, localPos, "SetPosZ");
}

void Util::SetRotX(engine::SceneObject* go, float angle) { setAngle(go, 0, angle, "SetRotX"); }
void Util::SetRotY(engine::SceneObject* go, float angle) { setAngle(go, 1, angle, "SetRotY"); }
void Util::SetRotZ(engine::SceneObject* go, float angle) { setAngle(go, 2, angle, "SetRotZ"); }

void Util::SetAlpha(engine::ui::Image* image, float a) {
    if (!image) return logNull("SetAlpha");
    image->color.a = a;
}

void Util::SetAlpha(engine::ui::Text* text, float a) {
    if (!text) return logNull("SetAlpha");
    text->color.a = a;
}

void Util::SetRGB(engine::ui::Image* image, const glm::vec4& color) {
    if (!image) return logNull("SetRGB");
    image->color = withRGB(image->color, color);
}

void Util::SetRGB(engine::ui::Text* text, const glm::vec4& color) {
    if (!text) return logNull("SetRGB");
    text->color = withRGB(text->color, color);
}

void Util::SetScale(engine::Transform* trans, float scale) {
    if (!trans) return logNull("SetScale");
    trans->setLocalScale(glm::vec3(scale));
}

// An empty action is refused and logged just like a null trigger. The same target and id added
// twice gives two actions, which one RemoveListener call takes out together.
void Util::AddListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, const void* target, int id,
                       engine::ui::EventTrigger::Callback action) {
    if (!trigger || !action) return logNull("AddListener");
    auto& entries = trigger->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [type](const auto& e) { return e.type == type; });
    if (it == entries.end()) {
        entries.push_back({type, {}});
        // push_back may reallocate and invalidates the old end iterator, so the new entry is
        // located again from the container.
        it = std::prev(entries.end());
    }
    it->actions.push_back({target, id, std::move(action)});
}

void Util::RemoveListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, const void* target,
                          int id) {
    if (!trigger) return logNull("RemoveListener");
    for (auto& e : trigger->entries) {
        if (e.type != type) continue;
        // The entry itself stays even when its last action goes, so a later AddListener of this
        // type reuses it.
        std::erase_if(e.actions, [target, id](const auto& a) { return a.target == target && a.id == id; });
    }
}

// The namespace qualification is needed: the bare name would find this member first and call
// itself without end.
bool Util::TryDoubleParse(std::string_view str, double& value) { return ::game::TryDoubleParse(str, value); }

}  // namespace game
