#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "game/farm/FarmEnums.h"

namespace game {

// The farm's diamond bubble: it cools down for 60 s, then offers 5 to 10 diamonds for a rewarded ad for up to
// 120 s, and cools down again; a tap plays the ad and sends the bubble away at once. The cycle runs from
// start-up, whether the farm is shown or not, and is not saved. The farm scene grows and shrinks its model
// after `state` and places it on a free spot.
class RandomRewardView {
public:
    static constexpr float coolDownTime = 60.0f;
    static constexpr float showTime = 120.0f;
    static constexpr int kMinReward = 5;
    static constexpr int kMaxReward = 10;

    explicit RandomRewardView(RandomRewardType t) : type(t) {}

    // One frame of `dt` seconds.
    void m_Update(float dt);
    // Draws the reward and shows the bubble.
    void SetReward();
    // Back to cooling down.
    void Hide();
    // A tap on the shown bubble: the ad, paid through SuccessAD once it has been watched; the bubble goes at once.
    void OnMouseClick();
    // The watched ad's reward: the diamonds offered when it was tapped, flying from where the bubble was.
    void SuccessAD(double won, const glm::vec3& from);

    RandomRewardType type = RandomRewardType::Diamond;
    RandomRewardState state = RandomRewardState::CoolDown;
    double reward = 0.0;
    float curTime = 0.0f;
    // Where the flying diamonds start: the top bar's anchor over the bubble's spot, set by the farm scene.
    glm::vec3 flyStart{0.0f};
};

}  // namespace game
