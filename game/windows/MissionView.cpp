/*
 * Draws one mission slot and plays its claim. OnCompleteClick starts the coin effect and completes
 * the mission; the window then calls CheckComplete, which slides the row out and sets refreshX.
 * When that slide ends the window rebuilds its list, and the resulting SetData sees refreshX and
 * slides the new mission in.
 */
#include "game/windows/MissionView.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/MissionData.h"
#include "game/progression/MissionInfo.h"
#include "game/windows/MissionWindow.h"

namespace game {

MissionView::MissionView(engine::SceneObject* go) : ItemGO(go) {
    if (!go) return;
    bg = Util::GetChildControl<engine::ui::RectTransform>(go, "BG");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "BG/Text");
    imgFill = Util::GetChildControl<engine::ui::Image>(go, "BG/fillBg/fill");
    txtReward = Util::GetChildControl<engine::ui::Text>(go, "BG/btnCollect/txtCount");
    imgBtnLock = Util::GetChildControl<engine::ui::Image>(go, "BG/btnCollect/btnCollectUnactive");
    btnComplete = Util::GetChildControl<engine::ui::Button>(go, "BG/btnCollect");
    buttonRef_ = btnComplete;
}

MissionView::~MissionView() {
    // The tween's completion captures `this` and must not run after the view is gone.
    tweener.kill();
    if (auto* b = buttonRef_.get()) b->removeListener(this, kCompleteListener);
}

// Called again on each rebuild of the list, not just when the mission changes, so it has to be
// repeatable.
void MissionView::SetData(MissionInfo* info) {
    if (refreshX) {
        refreshX = false;
        if (bg) {
            // The row jumps from its place off the right edge, x = 750, to x = -750, then moves to
            // 0 in half a second.
            bg->anchoredPosition.x = -offsetBgX;
            tweener.kill();
            tweener = engine::tween::anchorXTo(bg, 0.0f, kSlideTime).onComplete([this] { tweener = {}; });
        }
    } else if (bg) {
        bg->anchoredPosition = {0.0f, 0.0f};
    }
    missionInfo = info;
    Refresh();
    if (btnComplete) {
        // Removed before it is added, so repeated rebinding never leaves two listeners and one tap
        // claims once.
        btnComplete->removeListener(this, kCompleteListener);
        btnComplete->addListener(this, kCompleteListener, [this] { OnCompleteClick(); });
    }
    // With a null mission Refresh returns early and the old texts remain, but the row is hidden
    // here.
    Util::SetExpandActive(ItemGO, info && info->MissionType() != MissionType::Null);
}

void MissionView::Refresh() {
    if (!missionInfo) return;
    const MissionInfo& info = *missionInfo;
    const std::string target = ToolMgr::Instance().ACNum(info.TargetValue(), false, 3);
    const RefMission* ref = info.missionData ? info.missionData->refMission : nullptr;
    std::string desc;
    // A mission with a FactorId has a text with two placeholders, the factor first and the target
    // second; the others take the target alone.
    if (ref && ref->FactorId != 0)
        desc = RefLanguage::GetValueParam(info.GetDesc(), {ref->FactorId, target});
    else
        desc = RefLanguage::GetValueParam(info.GetDesc(), {target});
    if (txtDesc && txtDesc->text != desc) txtDesc->text = desc;
    const std::string reward = engine::text::formatNumber(info.Reward(), "0");
    if (txtReward && txtReward->text != reward) txtReward->text = reward;
    // A target of 0 or less gives an empty bar instead of a division by zero.
    if (imgFill)
        imgFill->fillAmount = info.TargetValue() > 0 ? static_cast<float>(info.CurValue() / info.TargetValue()) : 0.0f;
    if (imgBtnLock) Util::SetExpandActive(imgBtnLock->object(), !info.CanComplete());
}

void MissionView::ClearData() {
    if (btnComplete) btnComplete->removeListener(this, kCompleteListener);
    Util::SetExpandActive(ItemGO, false);
}

void MissionView::OnCompleteClick() {
    // An active tween means the row is sliding in or out, and a tap during either is ignored.
    if (tweener.active() || !missionInfo || !missionInfo->CanComplete()) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    const glm::vec3 from = btnComplete ? btnComplete->object()->transform().position() : glm::vec3(0.0f);
    // The reward is read and sent before CompleteMission, because the claim hands the slot to
    // another mission.
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Diamond, from, missionInfo->Reward()));
    missionInfo->CompleteMission();
}

// False also when the row has no `bg` to move. The window counts on a true result meaning that a
// slide has started and will end in CheckAnim.
bool MissionView::CheckComplete(int index) {
    if (!missionInfo || missionInfo->MissionIndex != index || !bg) return false;
    refreshX = true;
    tweener.kill();
    tweener = engine::tween::anchorXTo(bg, offsetBgX, kSlideTime).onComplete([this] {
        // Cleared before CheckAnim, which runs SetData on this same view and stores the slide-in
        // tween here; clearing afterwards would lose that handle.
        tweener = {};
        if (auto* win = MissionWindow::Instance()) win->CheckAnim();
    });
    return true;
}

}  // namespace game
