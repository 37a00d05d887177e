/*
 * Shows or hides a button and its pointing hand as the tutorial moves on. Creation sets the first
 * state from the guide manager; after that each GuildRefresh message brings a step, which Refresh
 * compares with the marker's own.
 */
#include "game/ui/GuideClickProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(GuideClickProxy);

void GuideClickProxy::fields(engine::FieldVisitor& v) {
    // A name that does not parse falls back to the value 0 instead of failing the load.
    v.enumField("guideType", guideType, [](std::string_view name) {
        auto parsed = engine::enumParse<GuideType>(name);
        return parsed ? static_cast<int>(*parsed) : 0;
    });
}

void GuideClickProxy::onCreate() {
    Listen();
    clickTR = object()->find("Click");
    if (clickTR) Util::SetExpandActive(clickTR, false);
    // The hand stays hidden at creation even if the button is shown; only a later refresh naming
    // this very step reveals it.
    Util::SetExpandActive(object(), GuideMgr::Instance().IsGuideOpen(guideType));
}

void GuideClickProxy::Listen() {
    Send::RegisterMsg(SendType::GuildRefresh, Listener<&GuideClickProxy::OnGuildRefresh>(this));
}

void GuideClickProxy::onDestroy() {
    Send::UnregisterMsg(SendType::GuildRefresh, Listener<&GuideClickProxy::OnGuildRefresh>(this));
}

void GuideClickProxy::OnGuildRefresh(const Args& args) {
    GuideType step = GuideType::None;
    // A message without a readable step changes nothing.
    if (!ArgAt(args, 0, step)) return;
    Refresh(step);
}

// Relies on the enum's values rising in guide order. For a marker with value 3, step 2 hides the
// object, step 3 shows it with the hand, and step 5 shows it without.
void GuideClickProxy::Refresh(GuideType step) {
    // The object first: showing it for the first time runs its creation, which hides the hand.
    Util::SetExpandActive(object(), static_cast<int>(step) >= static_cast<int>(guideType));
    // Needed when Listen was called on a still hidden object: a refresh can then arrive before
    // creation has looked up the hand.
    if (!clickTR) clickTR = object()->find("Click");
    if (clickTR) Util::SetExpandActive(clickTR, step == guideType);
}

void GuideClickProxy::HideGuid() {
    if (clickTR) Util::SetExpandActive(clickTR, false);
}

}  // namespace game
