#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/time/Civil.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class SpriteRenderer;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Small operations every window and view uses. Every helper checks its object arguments: a null one logs
// "error Util.<Op>: null" and the helper does nothing (returning null where it returns something).
class Util {
public:
    Util() = delete;

    // The component T of the descendant at `path` ("a/b/c" from `go`, inactive children included), or null
    // when that child is missing.
    template <class T>
    static T* GetChildControl(engine::SceneObject* go, std::string_view path) {
        if (!go) return nullNote<T>("GetChildControl");
        auto* child = go->find(path);
        return child ? child->get<T>() : nullptr;
    }

    // `go`'s component T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::SceneObject* go) {
        if (!go) return nullNote<T>("AddMissingComponent");
        return go->addMissing<T>();
    }
    // The same on the object of `c`.
    template <class T>
    static T* AddMissingComponent(engine::Component* c) {
        if (!c) return nullNote<T>("AddMissingComponent");
        return c->object()->addMissing<T>();
    }

    // Changes the object's own active flag only when it differs, so no enable or disable hooks run for nothing.
    static void SetExpandActive(engine::SceneObject* go, bool isActive);

    // The localised text of `key` with its placeholders filled from `args`.
    static void SetText(engine::ui::Text* text, std::string_view key, std::span<const engine::text::Arg> args = {});
    static void SetText(engine::ui::Text* text, std::string_view key, std::initializer_list<engine::text::Arg> args) {
        SetText(text, key, std::span<const engine::text::Arg>(args.begin(), args.size()));
    }
    // The number's default text.
    static void SetText(engine::ui::Text* text, float value);
    // Year-month-day without leading zeros ("2025-3-9").
    static void SetText(engine::ui::Text* text, const engine::CivilTime& date);

    // The sprite "Atlas/<atlasName>/<spriteName>", cached for the whole run under "<atlas>/<sprite>" (a
    // failed load too, so a sprite that appears later is not picked up). A missing sprite logs
    // "Sprite is null <atlas>/<sprite>" on every call and empties the image.
    static void SetSprite(engine::ui::Image* image, std::string_view spriteName, std::string_view atlasName,
                          bool setNative = false);
    // The same for a sprite in the scene, loaded without the cache.
    static void SetSprite(engine::ui::SpriteRenderer* sr, std::string_view spriteName, std::string_view atlasName);

    // Sets the local position to `localPos` with one coordinate replaced by `v`.
    static void SetPosX(engine::Transform* trans, float v, const glm::vec3& localPos);
    static void SetPosY(engine::Transform* trans, float v, const glm::vec3& localPos);
    static void SetPosZ(engine::Transform* trans, float v, const glm::vec3& localPos);
    // Sets one local Euler angle (degrees), keeping the other two.
    static void SetRotX(engine::SceneObject* go, float angle);
    static void SetRotY(engine::SceneObject* go, float angle);
    static void SetRotZ(engine::SceneObject* go, float angle);
    // Keeps red, green and blue.
    static void SetAlpha(engine::ui::Image* image, float a);
    static void SetAlpha(engine::ui::Text* text, float a);
    // Keeps the alpha.
    static void SetRGB(engine::ui::Image* image, const glm::vec4& color);
    static void SetRGB(engine::ui::Text* text, const glm::vec4& color);
    static void SetScale(engine::Transform* trans, float scale);

    // Pointer-event listeners. Callbacks cannot be compared, so an action is known by its owner `target` and
    // an `id` the owner picks (one owner may add several); RemoveListener takes every action with that identity
    // out of every entry of `type`. Adding goes to the first entry of `type`, created when there is none.
    static void AddListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, const void* target,
                            int id, engine::ui::EventTrigger::Callback action);
    static void RemoveListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, const void* target,
                               int id);

    // A saved en-US number; on failure stores 0, logs and returns false.
    static bool TryDoubleParse(std::string_view str, double& value);

private:
    static void logNull(std::string_view op);
    template <class T>
    static T* nullNote(std::string_view op) {
        logNull(op);
        return nullptr;
    }
};

}  // namespace game
