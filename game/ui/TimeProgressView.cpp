/*
 * Drives one timer row: picks the remaining seconds by bonus type, formats them and shows or hides
 * the row's object.
 */
#include "game/ui/TimeProgressView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"

namespace game {

TimeProgressView::TimeProgressView(engine::SceneObject* go, FlyRewardType type) : itemGO_(go), type_(type) {
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Icon");
    txtTime = Util::GetChildControl<engine::ui::Text>(go, "Text");
}

void TimeProgressView::Refresh() {
    // Stays 0 for a type other than the two handled below.
    int seconds = 0;
    if (type_ == FlyRewardType::Boost)
        seconds = FactoryMgr::Instance().GetBoostTime();
    else if (type_ == FlyRewardType::AutoCollect)
        seconds = FactoryMgr::Instance().GetCollectTime();
    const std::string text = ToolMgr::Instance().GetTimeDesc(static_cast<float>(seconds), true);
    // A missing text child is tolerated; an unchanged time isn't written again.
    if (txtTime && txtTime->text != text) txtTime->text = text;
}

void TimeProgressView::Show(bool show) {
    isShow_ = show;
    // Runs before activation so that a row coming back doesn't appear with the time from its last
    // showing.
    Refresh();
    Util::SetExpandActive(itemGO_, isShow_);
}

}  // namespace game
