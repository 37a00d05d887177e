/*
 * Reuses scene objects instead of building them anew. Get looks for a free object under the clone
 * name, then for a cached template, and only then loads one; Recycle switches the object off and
 * files it under its current name. That name is the link between the two, so it must not change
 * while the object is in use. Materials go through a separate set of lists.
 */
#include "game/core/ObjectPool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "game/core/LocalAssetMgr.h"

namespace game {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

engine::SceneObject* objectOf(engine::Transform* t) { return t ? t->object() : nullptr; }

// A reference that is empty, or whose object has been destroyed, tests false and gets a new root;
// a live root is kept, so Init can run again without making duplicates.
engine::Ref<engine::SceneObject> ensureRoot(const engine::Ref<engine::SceneObject>& current, const char* name) {
    if (current) return current;
    return engine::Engine::current().scene().createObject(name);
}

}  // namespace

void ObjectPool::Init() {
    poolTrans = ensureRoot(poolTrans, "Pool");
    productRoot = ensureRoot(productRoot, "ProductRoot");
    effectRoot = ensureRoot(effectRoot, "EffectRoot");
}

engine::SceneObject* ObjectPool::Get(std::string_view path, std::string_view prefabName, engine::Transform* parentTrans,
                                     bool isResetPos) {
    return GetGO(path, prefabName, parentTrans, isResetPos);
}

engine::SceneObject* ObjectPool::Get(std::string_view path, std::string_view prefabName, bool isResetPos) {
    return GetGO(path, prefabName, PoolTrans(), isResetPos);
}

// With no path, the prefab name is itself the path below the prefab folder.
engine::SceneObject* ObjectPool::Get(std::string_view prefabName, engine::Transform* parentTrans, bool isResetPos) {
    return GetGO({}, prefabName, parentTrans, isResetPos);
}

engine::SceneObject* ObjectPool::Get(std::string_view prefabName, bool isResetPos) {
    return GetGO({}, prefabName, PoolTrans(), isResetPos);
}

// Returns an active object under the given parent, or null when the template can't be loaded or
// instantiated. Path "Fx" with prefab "Spark" loads "Fx/Spark" and yields an object named
// "Spark(Clone)". Free lists and cached templates are keyed without the path, so a prefab name
// must mean the same prefab in every folder.
engine::SceneObject* ObjectPool::GetGO(std::string_view path, std::string_view prefabName, engine::Transform* parent,
                                       bool isResetPos) {
    std::string cloneName = std::string(prefabName) + std::string(kCloneSuffix);
    engine::SceneObject* parentObj = objectOf(parent);
    engine::SceneObject* go = nullptr;

    if (auto it = poolDic.find(cloneName); it != poolDic.end()) {
        auto& list = it->second;
        // An entry whose object was destroyed while free is dropped; the next one is taken instead.
        while (!list.empty() && !go) {
            // Taken from the front while Recycle adds at the back, so the object that has been
            // free longest goes out first.
            go = list.front().get();
            list.pop_front();
        }
        if (go) go->setParent(parentObj, true);
    }

    if (!go) {
        auto& scene = engine::Engine::current().scene();
        if (auto it = GODic.find(prefabName); it != GODic.end()) {
            go = engine::instantiate(scene, it->second, parentObj);
        } else {
            std::string full =
                path.empty() ? std::string(prefabName) : std::string(path) + "/" + std::string(prefabName);
            auto tpl = LocalAssetMgr::Instance().Load_Prefab(full);
            // The loader has logged its failure text; a missing template yields nothing and is not cached.
            if (!tpl) return nullptr;
            go = engine::instantiate(scene, tpl, parentObj);
            // Cached only after a successful load, so a failed name is tried again at the next
            // request.
            GODic.emplace(std::string(prefabName), std::move(tpl));
        }
        if (!go) return nullptr;
    }

    // Set on reused and new objects alike, because Recycle reads this name to choose the list.
    go->setName(std::move(cloneName));
    // Without the reset, a reused object may still carry the local position and rotation of its
    // last use.
    if (isResetPos) {
        go->transform().setLocalPosition(glm::vec3(0.0f));
        go->transform().setLocalEuler(glm::vec3(0.0f));
    }
    // Activated last, once parent, name and position are in place; this also undoes the
    // deactivation done by Recycle.
    go->setActive(true);
    return go;
}

// Accepts any object, not just ones Get made, but Get finds it again only if its name ends in the
// clone suffix. The caller must stop using the object after this call, since the next Get may hand
// it out.
engine::SceneObject* ObjectPool::Recycle(engine::SceneObject* o, bool isResetParent) {
    if (!o) {
        engine::logError("error ObjectPool.Recycle: null");
        return nullptr;
    }
    auto it = poolDic.find(o->name());
    if (it == poolDic.end()) it = poolDic.emplace(o->name(), std::deque<engine::Ref<engine::SceneObject>>{}).first;
    auto& list = it->second;
#ifndef NDEBUG
    // A second return hands one object to two takers later; the entry is still filed, as in a release build.
    if (std::any_of(list.begin(), list.end(), [o](const engine::Ref<engine::SceneObject>& r) { return r == o; }))
        engine::logError("error ObjectPool.Recycle: " + o->name() + " is already free");
#endif
    list.emplace_back(o);
    // Otherwise the object waits, inactive, under the parent it had in use.
    if (isResetParent) o->setParent(poolTrans.get(), true);
    o->setActive(false);
    return o;
}

template <>
std::shared_ptr<engine::render::Material> ObjectPool::GetObj<engine::render::Material>(std::string_view path,
                                                                                       std::string_view prefabName) {
    std::string key = std::string(prefabName) + std::string(kCloneSuffix);
    auto& list = allPoolDic[key];
    std::shared_ptr<engine::render::Material> asset;
    if (!list.empty()) {
        // The cast is unchecked, so a list reached through this key must hold nothing but
        // materials.
        asset = std::static_pointer_cast<engine::render::Material>(list.front());
        list.pop_front();
    } else {
        std::string full = std::string(path) + "/" + std::string(prefabName);
        asset = engine::Engine::current().assets().loadMaterial(full);
        if (!asset) {
            engine::logError("Failed Load_Asset from " + full);
            return nullptr;
        }
        list.push_back(asset);
    }
    asset->name = std::move(key);
    return asset;
}

// Expects the full clone name, "Spark(Clone)" rather than "Spark". Entries whose object was
// destroyed while free still count until Get drops them, so the result is an upper bound on
// reusable objects.
size_t ObjectPool::FreeCount(std::string_view cloneName) const {
    auto it = poolDic.find(cloneName);
    return it == poolDic.end() ? 0 : it->second.size();
}

}  // namespace game
