#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

struct ChestReward;

// One chest of the key game: closed (wobbling now and then) until a key opens it, then the reward it held.
class RewardSoliderView {
public:
    static constexpr float MINI_SPRING_TIME = 2.0f;

    explicit RewardSoliderView(engine::SceneObject* itemGO);
    ~RewardSoliderView();
    RewardSoliderView(const RewardSoliderView&) = delete;
    RewardSoliderView& operator=(const RewardSoliderView&) = delete;

    void SetData(int index);
    // Reveals the reward the roster drew for this chest.
    void OpenChest(const ChestReward& reward);
    void OnClick();
    // The idle wobble: every two seconds while closed.
    void OnUpdate(float dt);
    void ClearData();

    engine::Ref<engine::SceneObject> ItemGO;
    int Index = -1;
    engine::ui::Button* btn = nullptr;
    engine::Animator* anim = nullptr;
    engine::SceneObject* rewardGO = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtCount = nullptr;
    bool isOpen = false;
    float curTime = 0.0f;
    float springTime = MINI_SPRING_TIME;
    engine::RoutineHandle CoDelay;

private:
    engine::Routine RunCoinEffect();
};

}  // namespace game
