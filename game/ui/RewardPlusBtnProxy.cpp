/*
 * Switches a rewarded-ad button between two layouts: the label, with the ad icon unless rewarded
 * ads are removed, or a countdown that replaces both once the placement's count is used up.
 * onCreate finds the children and records the label's position, which Refresh needs in order to
 * put the label back. While enabled, two bus messages lead to Refresh: a count change, and a clock
 * message that carries new countdown text.
 */
#include "game/ui/RewardPlusBtnProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameContext.h"
#include "game/core/TimeMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(RewardPlusBtnProxy);

namespace {

void show(engine::Component* c, bool on) {
    if (c) Util::SetExpandActive(c->object(), on);
}

engine::ui::RectTransform* rectOf(engine::Component* c) {
    return c ? c->object()->get<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

void RewardPlusBtnProxy::fields(engine::FieldVisitor& v) {
    // Read by enumerator name; a name that doesn't parse becomes value 0 instead of an error.
    v.enumField("AdType", AdType, [](std::string_view name) {
        auto parsed = engine::enumParse<ZarnGames::AdType>(name);
        return parsed ? static_cast<int>(*parsed) : 0;
    });
    v.field("rewardX", rewardX);
}

void RewardPlusBtnProxy::onCreate() {
    imgAD = Util::GetChildControl<engine::ui::Image>(object(), "imgAd");
    txtDes = Util::GetChildControl<engine::ui::Text>(object(), "txt");
    txtTime = Util::GetChildControl<engine::ui::Text>(object(), "txtTime");
    // Taken before Refresh can move the label to rewardX; read later, it could record the moved
    // position as the original.
    if (auto* rt = rectOf(txtDes)) originPos = rt->anchoredPosition;
    if (!imgAD || !txtDes) engine::logError("RewardPlusBtnProxy  is null : " + object()->name());
}

void RewardPlusBtnProxy::onEnable() {
    // Laid out at once, since messages sent while disabled never reached this component.
    Refresh(TimeMgr::Instance().GetNexDayIntervalDes());
    if (listening_) return;
    Send::RegisterMsg(SendType::RewadPlusCountChange, Listener<&RewardPlusBtnProxy::OnCountChange>(this));
    Send::RegisterMsg(SendType::RefreshRewardPlusTime, Listener<&RewardPlusBtnProxy::OnRefreshTime>(this));
    listening_ = true;
}

void RewardPlusBtnProxy::onDisable() {
    // Cleared ahead of the early return, so the skip ends on disable even when nothing was
    // registered.
    firstSkip = false;
    if (!listening_) return;
    listening_ = false;
    // At the very end of a run the game context may already be gone, and the bus with it.
    if (!GameContext::currentOrNull()) return;
    Send::UnregisterMsg(SendType::RewadPlusCountChange, Listener<&RewardPlusBtnProxy::OnCountChange>(this));
    Send::UnregisterMsg(SendType::RefreshRewardPlusTime, Listener<&RewardPlusBtnProxy::OnRefreshTime>(this));
}

void RewardPlusBtnProxy::OnCountChange(const Args&) { Refresh(""); }

void RewardPlusBtnProxy::OnRefreshTime(const Args& args) {
    std::string text;
    if (!ArgAt(args, 0, text)) return;
    Refresh(text);
}

void RewardPlusBtnProxy::Refresh(const std::string& text) {
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // A button without a countdown child never enters this branch and keeps its label even at the
    // cap.
    if (!firstSkip && txtTime && ads->IsMaxRewardPlusCount(AdType)) {
        show(imgAD, false);
        show(txtTime, true);
        if (txtTime->text != text) txtTime->text = text;
        show(txtDes, false);
        return;
    }
    show(txtTime, false);
    const bool free = ads->IsRemoveRewardAD();
    show(imgAD, !free);
    show(txtDes, true);
    // The position is set outright, not added to, so repeated calls don't drift. With originPos
    // (40, 5) and rewardX 0 the label goes to (0, 5), and back to (40, 5) once the icon returns.
    if (auto* rt = rectOf(txtDes)) rt->anchoredPosition = free ? glm::vec2(rewardX, originPos.y) : originPos;
}

}  // namespace game
