#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

// One slot of a recycling list: the cell object and the content object shown in it, if any.
class ZarnUILoopListCellView {
public:
    engine::Ref<engine::SceneObject> cell;
    engine::Ref<engine::SceneObject> child;

    // With setPos the cell is reset to local position zero and scale one.
    ZarnUILoopListCellView(engine::SceneObject* cellObj, bool setPos);

    // Puts the content in the cell at its origin and shows it.
    void SetChild(engine::SceneObject* content);
    // Hides the content and forgets it (the content stays in the list's pool).
    void Clear();
};

}  // namespace game
