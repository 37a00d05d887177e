#pragma once

#include "engine/core/Component.h"
#include "game/core/Send.h"
#include "game/services/AdManager.h"

namespace engine::ui {
class Text;
}

namespace game {

// Sits on a text and shows the uses of an ad placement left today, "<label> 7/10": the label says free uses
// with the purchase that skips rewarded ads and ad views otherwise. It follows the day's count, and the language,
// only while it is enabled.
class RewardPlusProxy : public engine::Component {
    STRATA_COMPONENT(RewardPlusProxy)
public:
    engine::ui::Text* txtPlus = nullptr;  // the text on the same object
    ZarnGames::AdType adType = ZarnGames::AdType::get_guardian;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void Refresh();

private:
    void OnRefresh(const Args& args);
    bool listening_ = false;
};

}  // namespace game
