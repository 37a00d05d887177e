/*
 * Shows one achievement in a list cell and handles claiming its reward. The first SetData binds
 * the controls through Init; later calls swap the achievement, rewrite the fixed texts when needed
 * and let Refresh update progress and button state. A click passes the current achievement to
 * Claim, which completes it and then gives feedback.
 */
#include "game/windows/AchievementView.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/AchievementData.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/AchievementWindow.h"

namespace game {

STRATA_REGISTER_COMPONENT(AchievementView);

namespace {
void setText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}
}  // namespace

void AchievementView::Init(engine::SceneObject* cell) {
    // Binding happens once, so a view belongs to the first cell it receives: later calls with
    // another cell would still write to the first one's controls.
    bound_ = true;
    ItemGO = cell;
    Trans = &cell->transform();
    txtReward = Util::GetChildControl<engine::ui::Text>(cell, "BG/Top/txtReward");
    txtDesc = Util::GetChildControl<engine::ui::Text>(cell, "BG/txtDesc");
    txtFill = Util::GetChildControl<engine::ui::Text>(cell, "BG/fillBg/Text");
    imgFill = Util::GetChildControl<engine::ui::Image>(cell, "BG/fillBg/fill");
    imgComplete = cell->find("BG/imgComplete");
    btnComplete = Util::GetChildControl<engine::ui::Button>(cell, "BG/btnGet");
    unActive = cell->find("BG/btnGet/unActive");
    // The handler reads data when clicked, so one listener serves whichever achievement is shown
    // at that moment.
    if (btnComplete) btnComplete->addListener(this, kCompleteListener, [this] { OnCompleteClick(); });
}

void AchievementView::SetData(engine::SceneObject* cell, AchievementData* achievement) {
    if (!cell) return;
    if (!bound_) Init(cell);
    data = achievement;
    const RefAchievement* ref = data ? data->refAchievement : nullptr;
    // The reward and description are formatted again when the achievement or the language changes;
    // progress is left to Refresh.
    if (ref && (ref->Index != achievementID || SettingsMgr::CurLang() != textLang)) {
        achievementID = ref->Index;
        textLang = SettingsMgr::CurLang();
        setText(txtReward,
                RefLanguage::GetValueParam("Reward: {0} profit X{1}", {RefLanguage::GetValue("Mineral"), ref->Profit}));
        setText(txtDesc, RefLanguage::GetValueParam(ref->Desc, {data->GetCondition()}));
    }
    Refresh();
    Util::SetExpandActive(ItemGO, true);
}

void AchievementView::Refresh() {
    if (!data) return;
    const int target = data->GetCondition();
    setText(txtFill, std::to_string(data->CurValue()) + "/" + std::to_string(target));
    // Progress can pass the target, so 1.5 is drawn as a full bar of 1.0.
    if (imgFill) imgFill->fillAmount = std::min(1.0f, data->GetProgress());
    const AchievementState state = data->State();
    Util::SetExpandActive(imgComplete, state == AchievementState::Complete);
    // The button is shown throughout Doing, with unActive on it until the target is reached: at 3
    // of 10 both show, at 10 of 10 just the button.
    if (btnComplete) Util::SetExpandActive(btnComplete->object(), state == AchievementState::Doing);
    Util::SetExpandActive(unActive, data->CurValue() < target);
}

void AchievementView::ClearData() {
    // achievementID and textLang are kept, so showing the same achievement again skips the
    // formatting.
    data = nullptr;
    Util::SetExpandActive(ItemGO, false);
}

void AchievementView::OnCompleteClick() { Claim(data); }

bool AchievementView::Claim(AchievementData* achievement) {
    // A refused claim has no effect, not even a sound, and the result tells the caller so. Claim
    // does not call Refresh itself.
    if (!achievement || !achievement->CanComplete()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    achievement->Complete();
    // Without a config entry the claim still completes, with a profit of 0 for the pop-up.
    const float profit = achievement->refAchievement ? achievement->refAchievement->Profit : 0.0f;
    // The pop-up belongs to the open window; a claim made elsewhere must not leave it waiting in a hidden one.
    if (WindowMgr::Instance().IsOpen("AchievementWindow"))
        if (auto* win = AchievementWindow::Instance()) win->ShowComplete(FactoryType{}, profit);
    SettingsMgr::Instance().Vibrate();
    return true;
}

void AchievementView::onDestroy() {
    // The listener captured this view, so it must be removed before a button that lives longer can
    // call it.
    if (btnComplete) btnComplete->removeListener(this, kCompleteListener);
}

}  // namespace game
