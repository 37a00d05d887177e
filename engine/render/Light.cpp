/*
 * Keeps a light on the scene renderer's list from creation to destruction; registered_ stops it
 * being added or removed twice.
 */
#include "engine/render/Light.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/SceneRenderer.h"

namespace engine::render {

STRATA_REGISTER_COMPONENT(Light);

// Covers a light deleted while still registered; the engine may already be gone by then.
Light::~Light() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeLight(this);
}

void Light::onCreate() {
    if (registered_) return;
    if (Engine* e = Engine::currentOrNull()) {
        e->sceneRenderer().addLight(this);
        registered_ = true;
    }
}

void Light::onDestroy() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeLight(this);
    registered_ = false;
}

}  // namespace engine::render
