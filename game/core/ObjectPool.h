#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/Singleton.h"

namespace engine {
class Template;
class Transform;
namespace render {
struct Material;
}
}  // namespace engine

namespace game {

// Reuses scene objects made from object templates instead of destroying them. A free object is known only by
// its name (the template name followed by "(Clone)"); the pool keeps no record of objects in use, so whoever
// takes one owns it until it calls Recycle.
//
// `path` (a folder below "Prefab/") may be empty, meaning the template sits directly in "Prefab/". A parent of
// null puts the object at the scene root. Every Get returns null when the template cannot be loaded (the loader
// has logged its failure text), and nothing is cached then.
class ObjectPool : public Singleton<ObjectPool> {
public:
    // Creates the roots "Pool", "ProductRoot" and "EffectRoot" (once; a second call keeps the live ones).
    void Init();

    engine::SceneObject* Get(std::string_view path, std::string_view prefabName, engine::Transform* parentTrans,
                             bool isResetPos);
    // Under the "Pool" root.
    engine::SceneObject* Get(std::string_view path, std::string_view prefabName, bool isResetPos);
    engine::SceneObject* Get(std::string_view prefabName, engine::Transform* parentTrans, bool isResetPos);
    engine::SceneObject* Get(std::string_view prefabName, bool isResetPos);
    // A null path is no path.
    engine::SceneObject* Get(std::nullptr_t, std::string_view prefabName, engine::Transform* parentTrans,
                             bool isResetPos) {
        return GetGO({}, prefabName, parentTrans, isResetPos);
    }
    engine::SceneObject* Get(std::nullptr_t, std::string_view prefabName, bool isResetPos) {
        return GetGO({}, prefabName, PoolTrans(), isResetPos);
    }

    // Enumeration members name their templates.
    template <class E>
    requires std::is_enum_v<E> engine::SceneObject* Get(std::string_view path, E prefabName,
                                                        engine::Transform* parentTrans, bool isResetPos) {
        return GetGO(path, engine::enumText(prefabName), parentTrans, isResetPos);
    }
    template <class E>
    requires std::is_enum_v<E> engine::SceneObject* Get(std::string_view path, E prefabName, bool isResetPos) {
        return GetGO(path, engine::enumText(prefabName), PoolTrans(), isResetPos);
    }
    template <class E>
    requires std::is_enum_v<E> engine::SceneObject* Get(E prefabName, engine::Transform* parentTrans, bool isResetPos) {
        return GetGO({}, engine::enumText(prefabName), parentTrans, isResetPos);
    }
    template <class E>
    requires std::is_enum_v<E> engine::SceneObject* Get(E prefabName, bool isResetPos) {
        return GetGO({}, engine::enumText(prefabName), PoolTrans(), isResetPos);
    }

    // A forgotten isResetPos would otherwise turn a name or a parent pointer into the flag.
    engine::SceneObject* Get(std::string_view, const char*) = delete;
    engine::SceneObject* Get(std::string_view, std::string_view, engine::Transform*) = delete;

    // Takes the oldest free object named "<prefabName>(Clone)", re-parented under `parent` keeping its world
    // placement, or makes a new one from the cached (else loaded) template. Names it, zeroes its local
    // position and angles when asked, and activates it.
    engine::SceneObject* GetGO(std::string_view path, std::string_view prefabName, engine::Transform* parent,
                               bool isResetPos);

    // Files `o` as free under its current name, optionally moves it under "Pool" keeping its world placement,
    // and deactivates it. Returning an object twice files it twice (Debug builds log it); callers that could do
    // so keep their own flag.
    engine::SceneObject* Recycle(engine::SceneObject* o, bool isResetParent);

    engine::Transform* GetTrans() const { return PoolTrans(); }
    engine::Transform* PoolTrans() const { return transformOf(poolTrans); }
    engine::Transform* ProductRoot() const { return transformOf(productRoot); }
    engine::Transform* EffectRoot() const { return transformOf(effectRoot); }

    // Free objects filed under a clone name (dead entries included).
    size_t FreeCount(std::string_view cloneName) const;

    // A shared asset "<path>/<prefabName>" handed out through the asset free list under "<prefabName>(Clone)":
    // a free one is taken out of the list; otherwise the asset is loaded and also filed there, so the next
    // request for that name gets this same asset. Null (after logging) when it cannot be loaded. Only
    // materials are handed out this way.
    template <class T>
    std::shared_ptr<T> GetObj(std::string_view path, std::string_view prefabName);

private:
    static engine::Transform* transformOf(const engine::Ref<engine::SceneObject>& o) {
        auto* p = o.get();
        return p ? &p->transform() : nullptr;
    }

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

    NameMap<std::deque<engine::Ref<engine::SceneObject>>> poolDic;
    NameMap<std::shared_ptr<const engine::Template>> GODic;
    NameMap<std::deque<std::shared_ptr<void>>> allPoolDic;
    engine::Ref<engine::SceneObject> poolTrans;
    engine::Ref<engine::SceneObject> productRoot;
    engine::Ref<engine::SceneObject> effectRoot;
};

template <>
std::shared_ptr<engine::render::Material> ObjectPool::GetObj<engine::render::Material>(std::string_view path,
                                                                                       std::string_view prefabName);

}  // namespace game
