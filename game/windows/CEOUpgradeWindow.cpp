/*
 * Shows one CEO and sells its next level. SetData picks the CEO and draws it, and OnHireClick
 * upgrades that same CEO and draws it again. The window holds a plain pointer and does not own the
 * CEOInfo, which must stay alive while it is shown here.
 */
#include "game/windows/CEOUpgradeWindow.h"

#include "game/config/RefCEO.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/CEOInfo.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/CEOView.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

STRATA_REGISTER_WINDOW(CEOUpgradeWindow);

namespace {
// Each id ties a listener to its button: ClearMsg must pass the same id as InitMsg to take it off
// again.
constexpr int kCloseListener = 1;
constexpr int kHireListener = 2;
}  // namespace

void CEOUpgradeWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/title");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/icon");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/Text (1)");
    txtSkillDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/Text (2)");
    btnHire = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnHire");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnHire/txtCount");
}

void CEOUpgradeWindow::InitMsg() {
    if (btnClose)
        btnClose->addListener(this, kCloseListener, [] { WindowMgr::Instance().CloseWindow<CEOUpgradeWindow>(); });
    if (btnHire) btnHire->addListener(this, kHireListener, [this] { OnHireClick(); });
}

void CEOUpgradeWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnHire) btnHire->removeListener(this, kHireListener);
}

void CEOUpgradeWindow::SetData(CEOInfo* info) {
    ceoInfo = info;
    Refresh();
}

// Without a CEO the controls keep what they last showed.
void CEOUpgradeWindow::Refresh() {
    if (!ceoInfo) return;
    if (txtTitle) txtTitle->text = RefLanguage::GetValue(ceoInfo->GetName());
    Util::SetSprite(imgIcon, ceoInfo->GetCEOIcon(), "UI");
    // A CEO without a config row gets an empty description, so the text of the one shown before
    // does not linger.
    if (txtDesc) txtDesc->text = ceoInfo->refCEO ? RefLanguage::GetValue(ceoInfo->refCEO->Desc) : std::string();
    if (txtSkillDesc) txtSkillDesc->text = CEOSkillLines(*ceoInfo);
    if (txtCost)
        txtCost->text = ceoInfo->IsMax() ? RefLanguage::GetValue("Max") : ToolMgr::Instance().ACNum(ceoInfo->GetCost());
}

void CEOUpgradeWindow::OnHireClick() {
    // At the top level the button reads "Max": a press must not raise the CEO past the last level.
    if (!ceoInfo || ceoInfo->IsMax()) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // The level limit was ruled out above, so a refusal here is reported as a lack of diamonds.
    if (ceoInfo->CanUpgrade()) {
        ceoInfo->Upgrade(false);
        // This window listens for no upgrade message, so it has to redraw the new level's skills
        // and price itself.
        Refresh();
    } else {
        MsgTipWindow::ShowTip("Not much diamonds");
    }
}

}  // namespace game
