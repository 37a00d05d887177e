/*
 * Finds the placement of a product, then reuses or creates its model, poses it and activates it.
 * The placement is looked up first, so a key without one takes nothing from the pool. The cache
 * belongs to the caller, and its checked references make a destroyed model count as a miss.
 */
#include "game/factory_windows/WindowProductModel.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/core/ObjectPool.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/MineProxy.h"

namespace game {

namespace {
// Every product key holding this part shows at the place of the first one.
constexpr const char* kSharedPlacePart = "Mineral3_";
constexpr const char* kSharedPlaceKey = "Mineral3_1";
}  // namespace

engine::SceneObject* ShowWindowProductModel(const std::string& key, engine::Transform* parent,
                                            std::map<std::string, engine::Ref<engine::SceneObject>>& cache) {
    // "Mineral3_4" takes the placement of "Mineral3_1" but is still pooled and cached under its
    // own key.
    const std::string placeKey = key.find(kSharedPlacePart) != std::string::npos ? kSharedPlaceKey : key;
    const auto& places = FactoryViewMgr::Instance().ShowProductDataDic;
    auto place = places.find(placeKey);
    if (place == places.end()) {
        engine::logError("modlePosDic is Error " + key);
        return nullptr;
    }

    engine::SceneObject* shown = nullptr;
    if (auto cached = cache.find(key); cached != cache.end() && cached->second) {
        shown = cached->second.get();
    } else {
        engine::SceneObject* model = ObjectPool::Instance().GetGO("Product", key, parent, true);
        if (!model) return nullptr;  // the pool logged the missing template
        model->transform().setLocalScale(glm::vec3(1.0f));
        if (auto* proxy = model->get<MineProxy>()) proxy->setEnabled(false);
        engine::layers::setRecursively(model, engine::layers::Miner, true);
        engine::SceneObject* first = model->child(0);
        if (!first) {
            engine::logError(key + "child is null!");
            // Nothing is cached on this path, so the childless object is hidden and a later call
            // asks the pool again.
            model->setActive(false);
            return nullptr;
        }
        shown = first;
        cache[key] = first;
    }
    // Cached models are posed again too, which undoes any movement or scaling since they were last
    // shown.
    auto& tr = shown->transform();
    tr.setLocalPosition(place->second.Pos);
    tr.setLocalEuler(place->second.Angle);
    tr.setLocalScale(place->second.Scale);
    shown->setActive(true);
    return shown;
}

}  // namespace game
