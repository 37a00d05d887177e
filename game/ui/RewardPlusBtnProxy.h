#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/core/Send.h"
#include "game/services/AdManager.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Sits on a rewarded-ad button: shows the ad icon beside the label, or, once the day's uses of the button's ad
// placement are gone, the time left until they come back; with the purchase that skips rewarded ads the icon
// goes and the label moves to `rewardX`. It follows the day's count and the clock only while it is enabled.
class RewardPlusBtnProxy : public engine::Component {
    STRATA_COMPONENT(RewardPlusBtnProxy)
public:
    engine::ui::Image* imgAD = nullptr;   // child "imgAd": the ad icon
    engine::ui::Text* txtDes = nullptr;   // child "txt": the label
    engine::ui::Text* txtTime = nullptr;  // child "txtTime": time to the daily reset; may be absent
    ZarnGames::AdType AdType = ZarnGames::AdType::get_guardian;
    glm::vec2 originPos{0.0f};  // the label's anchored position on creation
    float rewardX = 0.0f;       // the label's x when the ad icon is hidden
    // Leaves out the reset-time display until the next disable: the owner shows a free use of its own.
    bool firstSkip = false;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void SetSkip(bool skip) { firstSkip = skip; }
    // Lays the button out for the placement's state; `text` is the reset countdown shown when capped.
    void Refresh(const std::string& text);

private:
    void OnCountChange(const Args& args);
    void OnRefreshTime(const Args& args);
    bool listening_ = false;
};

}  // namespace game
