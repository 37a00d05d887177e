/*
 * Holds the registered walkers and hands them the frame's scaled time, with a separate guarded
 * call around the move of each one.
 */
#include "engine/path/NavSystem.h"

#include "engine/core/Scene.h"
#include "engine/path/NavWalker.h"

namespace engine {

void NavSystem::add(NavWalker* w) {
    if (w) walkers_.add(w, w);
}

void NavSystem::remove(Component* c) { walkers_.remove(c); }

void NavSystem::advance(float scaledDelta) {
    walkers_.step([scaledDelta](NavWalker* w) {
        Scene::guarded("NavWalker.advance", [w, scaledDelta] { w->advance(scaledDelta); });
    });
}

}  // namespace engine
