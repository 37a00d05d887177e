#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/SteppedList.h"

namespace engine {

class Component;
class NavWalker;

// Steps every enabled nav walker in the frame's animator phase, after the animators, by scaled time.
// Walkers added during a pass first move in the next pass; walkers removed during a pass are skipped.
class NavSystem {
public:
    void add(NavWalker* w);
    void remove(Component* c);
    void advance(float scaledDelta);
    size_t count() const { return walkers_.size(); }

private:
    SteppedList<NavWalker*> walkers_;
};

}  // namespace engine
