#pragma once

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

// One drill model of the factory's drill rig; the rig shows the model of the drill in use.
class DrillView {
public:
    // Model 0 keeps its animation controller on its child "Root", the others on themselves.
    DrillView(engine::SceneObject* itemGO, int index);

    // Shows the model exactly when it is the drill in use.
    void Refresh();
    // True when this model is the current drill; then a level-up effect plays over it. The model shows exactly
    // when the answer is true.
    bool ShowNewDrill();

    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    int Index = -1;
    engine::Animator* Anim = nullptr;
};

}  // namespace game
