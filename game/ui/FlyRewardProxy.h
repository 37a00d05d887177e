#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Send.h"
#include "game/ui/FlyRewardType.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

// The bonus that drifts across the main screen when the boost manager sends ShowFlyReward: it flies in, swings
// from side to side (4 s of travel, 3 s of rest) and leaves after 30 s unless tapped; a tap opens the offer
// window. Every time it goes away it sends HideFlyReward once, which lets the boost manager's clock run again.
// Its positions are in the interface's world units (10 from the bottom of the screen to the top, the centre at
// 0), its heights fitted on screen into the band the heads-up display leaves free; it lives on the main window
// and listens only while that is open.
class FlyRewardProxy {
public:
    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float ZPOS = 100.0f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    static constexpr float ENTER_TIME = 2.0f;
    static constexpr float LEAVE_TIME = 2.0f;
    static constexpr double COIN_SECONDS = 300.0;  // a coin bonus pays this many seconds of income

    explicit FlyRewardProxy(engine::SceneObject* go);
    ~FlyRewardProxy();
    FlyRewardProxy(const FlyRewardProxy&) = delete;
    FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;

    void OnOpen();
    void OnClose();
    // The time-out; run by the main window each frame.
    void Update();

    // `number` points from `start` towards `end`, a little above start's height with a small wobble; the last
    // one is `end`.
    static std::vector<glm::vec3> GetMovePath(const glm::vec3& start, const glm::vec3& end, int number);

    engine::SceneObject* ItemGO() const { return itemGO_; }
    // Where the bonus is, in interface world units.
    const glm::vec3& Position() const { return pos_; }
    bool IsShown() const;

    int dir = 1;
    double startTime = 0.0;
    engine::ui::Button* btnReward = nullptr;
    glm::vec3 offsetPos{0.0f, -1.0f, 0.0f};
    glm::vec3 spawnPos{4.0f, 0.0f, ZPOS};
    glm::vec3 repePos{2.0f, 3.0f, ZPOS};
    engine::TweenHandle moveTW;
    engine::TweenHandle repeTW;
    bool isRecycle = false;
    engine::RoutineHandle coDelay;
    double reward = 0.0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<engine::SceneObject*> rewardModelList;
    std::vector<glm::vec3> posList{{2.0f, 3.0f, ZPOS}, {0.0f, 0.0f, ZPOS}, {2.0f, -3.0f, ZPOS}};

    // The model of each bonus kind among the children of "Button/fly".
    static std::string ModelName(FlyRewardType type);

private:
    void OnShowFlyReward(const Args&);
    void OnHideFlyReward(const Args&);
    void Show();
    void Hide();
    void ResetAnim();
    void RandomPos();
    void RepeMove();
    void RecycleMove();
    void StopAnim();
    void OnRewardClick();
    void SetPosition(const glm::vec3& world);

    engine::SceneObject* itemGO_ = nullptr;
    glm::vec3 pos_{0.0f};
    bool listening_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // the tweens and the timer live no longer than this
};

}  // namespace game
