/*
 * Fills a recycled scrolling list with achievements and raises a pop-up after a claim. InitCtrl
 * finds the controls and gives the list its cell callback. OnOpen loads dataList and passes its
 * size to the list, which then has ScrollCallBack fill a cell by row number. ShowComplete puts the
 * pop-up over the list and OnOKClick takes it down again.
 */
#include "game/windows/AchievementWindow.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/CoDelegator.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/AchievementMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/RecyclingList.h"
#include "game/windows/AchievementView.h"

namespace game {

STRATA_REGISTER_WINDOW(AchievementWindow);

namespace {

// The rows are placed in the layout phase, so the list goes back to its top one frame later.
engine::Routine ScrollToTopNextFrame(engine::Ref<engine::ui::ScrollRect> sr) {
    co_await engine::wait::frame();
    // The scroll rect may be gone by the time the wait ends, so the Ref is resolved only now. The
    // horizontal offset is kept.
    if (auto* s = sr.get()) s->setContentPosition({s->contentPosition().x, 0.0f});
}

}  // namespace

void AchievementWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnClose");
    achievementPrefab = object()->find("Root/BG/achievementBg/Scroll/achievements/achievement");
    // The template lies inside the list's own content, so it is hidden to keep it from showing as
    // an extra row.
    Util::SetExpandActive(achievementPrefab, false);
    if (auto* scroll = object()->find("Root/BG/achievementBg/Scroll")) {
        SR = scroll->get<engine::ui::ScrollRect>();
        circularScroll = Util::AddMissingComponent<RecyclingList>(scroll);
    }
    if (circularScroll) {
        // A template already set on the list takes precedence over the one found by path.
        if (!circularScroll->rowTemplate.get()) circularScroll->rowTemplate = achievementPrefab;
        circularScroll->onCell([this](engine::SceneObject* cell, int row) { ScrollCallBack(cell, row); });
    }
    completePanel = object()->find("Root/Complete");
    txtTip = Util::GetChildControl<engine::ui::Text>(object(), "Root/Complete/txtTip");
    btnOK = Util::GetChildControl<engine::ui::Button>(object(), "Root/Complete/btnOK");
    Util::SetExpandActive(completePanel, false);
}

void AchievementWindow::OnOpen() {
    // This has to come before setCount: ScrollCallBack checks its rows against dataList and reads
    // its entries from there.
    dataList = AchievementMgr::Instance().GetDataList();
    if (circularScroll) {
        circularScroll->setCount(static_cast<int>(dataList.size()));
        // The count may equal that of the last opening while the entries differ, so the rows are
        // redrawn as well.
        circularScroll->refresh();
    }
    CoDelegator::Coroutine(ScrollToTopNextFrame(engine::Ref<engine::ui::ScrollRect>(SR)));
}

void AchievementWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnOK) btnOK->addListener(this, kOKListener, [this] { OnOKClick(); });
}

void AchievementWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnOK) btnOK->removeListener(this, kOKListener);
}

void AchievementWindow::ScrollCallBack(engine::SceneObject* cell, int row) {
    auto* view = Util::AddMissingComponent<AchievementView>(cell);
    if (!view) return;
    // With 5 entries, rows 1 to 5 are valid and row 5 reads index 4. Rows 0 and 6 are logged, and
    // the cell is cleared so that it does not go on showing an earlier achievement.
    if (row < 1 || row > static_cast<int>(dataList.size())) {
        engine::logError("error AchievementWindow.ScrollCallBack: row " + std::to_string(row) + " of " +
                         std::to_string(dataList.size()));
        view->ClearData();
        return;
    }
    view->SetData(cell, dataList[static_cast<size_t>(row - 1)]);
}

void AchievementWindow::ShowComplete(FactoryType /*type*/, float profit) {
    if (txtTip) {
        const std::string tip =
            RefLanguage::GetValueParam("Reward: {0} profit X{1}", {RefLanguage::GetValue("Miner"), profit});
        if (txtTip->text != tip) txtTip->text = tip;
    }
    Util::SetExpandActive(completePanel, true);
    // The claim changed the state of a row, so the visible cells are filled again for its button
    // to give way to the stamp.
    if (circularScroll) circularScroll->refresh();
}

void AchievementWindow::OnOKClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // The pop-up goes before the ad is asked for, so it does not wait behind the ad.
    Util::SetExpandActive(completePanel, false);
    ZarnGames::AdManager::Instance()->ShowInterstitialAD();
}

void AchievementWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<AchievementWindow>();
}

}  // namespace game
