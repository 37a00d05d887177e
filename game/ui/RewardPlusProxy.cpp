/*
 * Writes a localized label and a remaining/maximum pair into the text on its own object. It
 * refreshes on enable and then on each count or language message until it is disabled, with
 * listening_ keeping the registrations paired.
 */
#include "game/ui/RewardPlusProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/GameContext.h"

namespace game {

STRATA_REGISTER_COMPONENT(RewardPlusProxy);

void RewardPlusProxy::fields(engine::FieldVisitor& v) {
    v.enumField("adType", adType, [](std::string_view name) {
        auto parsed = engine::enumParse<ZarnGames::AdType>(name);
        return parsed ? static_cast<int>(*parsed) : 0;
    });
}

// Stays null on an object without a text, in which case Refresh does nothing.
void RewardPlusProxy::onCreate() { txtPlus = object()->get<engine::ui::Text>(); }

void RewardPlusProxy::onEnable() {
    Refresh();
    if (listening_) return;
    // Both messages share one handler, because the line depends on both: the numbers on the count,
    // the label on the language.
    Send::RegisterMsg(SendType::RewadPlusCountChange, Listener<&RewardPlusProxy::OnRefresh>(this));
    Send::RegisterMsg(SendType::LangChange, Listener<&RewardPlusProxy::OnRefresh>(this));
    listening_ = true;
}

void RewardPlusProxy::onDisable() {
    if (!listening_) return;
    // Cleared before the context check, so a later enable registers again even if this disable
    // found no bus to leave.
    listening_ = false;
    // At the very end of a run the game context may already be gone, and the bus with it.
    if (!GameContext::currentOrNull()) return;
    Send::UnregisterMsg(SendType::RewadPlusCountChange, Listener<&RewardPlusProxy::OnRefresh>(this));
    Send::UnregisterMsg(SendType::LangChange, Listener<&RewardPlusProxy::OnRefresh>(this));
}

void RewardPlusProxy::OnRefresh(const Args&) { Refresh(); }

void RewardPlusProxy::Refresh() {
    auto* ads = ZarnGames::AdManager::Instance();
    if (!txtPlus || !ads) return;
    using ZarnGames::AdManager;
    const char* key = ads->removeADType == ZarnGames::RemoveADType::Plus ? "number of free" : "number of ads";
    // The manager counts uses made, so what is left is the maximum minus that count: a maximum of
    // 10 with 3 used gives 7 for {1} and 10 for {2}.
    const engine::text::Arg args[] = {
        RefLanguage::GetValue(key),
        static_cast<int64_t>(AdManager::MaxRewardPlusCount - ads->GetRewardPlusCount(adType)),
        static_cast<int64_t>(AdManager::MaxRewardPlusCount)};
    const std::string text = engine::text::format("{0} {1}/{2}", args);
    // Assigned only on a difference, so a message that changes nothing leaves the text component
    // untouched.
    if (txtPlus->text != text) txtPlus->text = text;
}

}  // namespace game
