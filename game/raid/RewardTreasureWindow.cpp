/*
 * Fills a chest window with one row per guardian plus a gold row, and hands the rewards out along
 * the way. SetData grants EXP, or reports a new guardian, while the list is still hidden; the
 * first button press sends the gold and starts RunReveal, and the next one closes the window. Open
 * tells the two presses apart. coReveal holds the running reveal so that OnClose can stop it
 * before it touches the widgets again.
 */
#include "game/raid/RewardTreasureWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/config/RefLanguage.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/raid/RaidWindowUtil.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(RewardTreasureWindow);

using raid_ui::objectOf;

namespace {
constexpr int kSureListener = 1;
}  // namespace

bool RewardTreasureWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void RewardTreasureWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnSure = Util::GetChildControl<engine::ui::Button>(go, "Root/btnSure");
    txtDes = Util::GetChildControl<engine::ui::Text>(go, "Root/btnSure/txtNext");
    animTreasure = Util::GetChildControl<engine::ui::Image>(go, "Root/treasure chest/gai");
    parentRT = go->find("Root/SR");
    SR = Util::GetChildControl<engine::ui::ScrollRect>(go, "Root/SR");
    contentRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/SR/content");
    layoutGroup = Util::GetChildControl<engine::ui::GridLayoutGroup>(go, "Root/SR/content");
    itemTemplate = go->find("Root/SR/content/imgIcon");
    Util::SetExpandActive(itemTemplate, false);
}

void RewardTreasureWindow::InitMsg() {
    if (btnSure) btnSure->addListener(this, kSureListener, [this] { OnBtnSureClick(); });
}

void RewardTreasureWindow::ClearMsg() {
    if (btnSure) btnSure->removeListener(this, kSureListener);
}

void RewardTreasureWindow::OnPreOpen() {
    Open = false;
    ShowLid(false);
}

void RewardTreasureWindow::OnClose() {
    // Stopped first: a reveal still waiting would otherwise show the list and the button again
    // after the close.
    if (coReveal && !coReveal->done) CoDelegator::StopCoroutineEx(coReveal);
    coReveal = nullptr;
    Open = false;
    for (auto& row : itemProxyList) row->ClearData();
    BaseWindow::OnClose();
}

void RewardTreasureWindow::SetData(double goldCount, const std::vector<SoldierInfo*>& list, bool isGift) {
    // The list stays hidden while its rows are filled; RunReveal shows it once the button is
    // pressed.
    Util::SetExpandActive(parentRT, false);
    soldierInfoList = list;
    addGold = goldCount;
    Open = false;
    if (txtDes) txtDes->text = RefLanguage::GetValue("OPEN");
    Util::SetExpandActive(objectOf(btnSure), true);
    for (auto& row : itemProxyList) row->ClearData();
    size_t n = 0;
    for (SoldierInfo* s : soldierInfoList) {
        // Null entries take no row and are not counted in n, so the rows stay contiguous.
        if (!s) continue;
        ExpItemView* row = ExpItemView::RowAt(itemProxyList, n++, itemTemplate);
        // Granted now, before the chest is opened.
        if (s->IsUnlock()) {
            // The amount is worked out once and kept, because ChestBonusExpValue draws a random
            // factor: a second call could show a different number from the one added.
            const int64_t exp = isGift ? s->ChestBonusExpValue() : s->rewardExp;
            s->AddExp(exp);
            if (row) row->SetData(s->GetIconName(), "+" + std::to_string(exp), false);
        } else {
            Send::SendMsg(SendType::AddNewSoldier, MakeArgs(s));
            if (row) row->SetData(s->GetIconName(), "+1", true);
        }
    }
    // The gold takes a free row after the guardians have theirs, then moves to sibling index 0 so
    // that it comes first in the grid.
    if (auto* gold = ExpItemView::FreeRow(itemProxyList, itemTemplate)) {
        gold->SetData("coin_34", ToolMgr::Instance().ACNum(goldCount, false, 3), false);
        if (gold->ItemGO) gold->ItemGO->setSiblingIndex(0);
    }
    if (contentRT && layoutGroup) {
        // Integer division steps the height up at every fourth guardian: 3 guardians give 0 + 2 =
        // 2 rows, 4 give 1 + 2 = 3.
        const float rows = static_cast<float>(static_cast<int>(n) / 4 + 2);
        contentRT->sizeDelta.y = rows * (layoutGroup->cellSize.y + layoutGroup->spacing.y);
    }
}

void RewardTreasureWindow::OnBtnSureClick() {
    if (!Open) {
        ShowLid(true);
        Util::SetExpandActive(objectOf(btnSure), false);
        Open = true;
        // Sent in the closed-chest branch alone, so one SetData pays its gold once however often
        // the button is pressed.
        Send::SendMsg(SendType::AddFightReward, MakeArgs(addGold));
        if (coReveal && !coReveal->done) CoDelegator::StopCoroutineEx(coReveal);
        coReveal = CoDelegator::Coroutine(RunReveal(), "ChestReveal");
        SettingsMgr::Instance().PlaySound(SoundType::Click);
        return;
    }
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<RewardTreasureWindow>();
    if (auto* ads = ZarnGames::AdManager::Instance()) ads->ShowInterstitialAD();
}

// Hiding takes effect at once, while showing fades in over 0.3 s, the same time RunReveal waits
// before it shows the list.
void RewardTreasureWindow::ShowLid(bool shown) {
    if (!animTreasure) return;
    if (!shown) {
        Util::SetAlpha(animTreasure, 0.0f);
        return;
    }
    engine::tween::fadeTo(animTreasure, 1.0f, 0.3f);
}

engine::Routine RewardTreasureWindow::RunReveal() {
    co_await engine::wait::seconds(0.3);
    Util::SetExpandActive(parentRT, true);
    if (SR) SR->setScrollFraction({0.0f, 1.0f});
    co_await engine::wait::seconds(1.0);
    if (txtDes) txtDes->text = RefLanguage::GetValue("CLOSE");
    // The button comes back with its new text already set, and Open is true by now, so the next
    // press closes the window.
    Util::SetExpandActive(objectOf(btnSure), true);
    coReveal = nullptr;
}

}  // namespace game
