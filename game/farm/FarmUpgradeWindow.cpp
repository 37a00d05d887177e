/*
 * Draws one window in two modes and turns its single action button into a CEO hire or a site
 * unlock. An Open method sets the mode and its target, clears the other mode's target, then calls
 * Show, which redraws an open window or opens a closed one. Refresh and OnHireClick both branch on
 * upgradeType, so the mode and the target pointers must change together. The window owns neither
 * target and forgets both on closing.
 */
#include "game/farm/FarmUpgradeWindow.h"

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefCEO.h"
#include "game/config/RefFarmAnimal.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmButtons.h"
#include "game/farm/FarmFactoryInfo.h"
#include "game/progression/CEOInfo.h"
#include "game/windows/CEOView.h"

namespace game {

STRATA_REGISTER_WINDOW(FarmUpgradeWindow);

namespace {
// A null control is skipped, so the drawing code can call this without checking each lookup first.
void show(engine::Component* c, bool on) {
    if (c) c->object()->setActive(on);
}
}  // namespace

void FarmUpgradeWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/title");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/icon");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtDesc");
    txtSkillDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtSkillDesc");
    btnHire = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnHire");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/btnHire/txtCount");
    txtLv = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtLv");
    // Only RefreshAnimal turns the title on; building mode keeps it hidden.
    show(txtTitle, false);
}

void FarmUpgradeWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnHire) btnHire->addListener(this, kHireListener, [this] { OnHireClick(); });
}

// Removal goes by owner and id, so the ids here must match those given in InitMsg.
void FarmUpgradeWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnHire) btnHire->removeListener(this, kHireListener);
}

// The fields are filled before Show, because Show may draw from them at once.
void FarmUpgradeWindow::OpenBuildingWindow(CEOInfo& info, std::function<void()> action) {
    upgradeType = FarmUpgradeType::Building;
    ceoInfo = &info;
    upgradeAction = std::move(action);
    animalView = nullptr;
    animalInfo = nullptr;
    Show();
}

void FarmUpgradeWindow::OpenAnimasWindow(FarmFactoryView* view, FarmFactoryInfo& info) {
    upgradeType = FarmUpgradeType::Animals;
    animalView = view;
    animalInfo = &info;
    ceoInfo = nullptr;
    // Dropped so that a callback left from building mode cannot outlive the switch to a site.
    upgradeAction = nullptr;
    Show();
}

// An open window is only redrawn, which is how it changes from one CEO or site to another without
// closing. A closed one gets its first drawing from OnPreOpen.
void FarmUpgradeWindow::Show() {
    if (hasOpen) {
        Refresh();
        return;
    }
    WindowMgr::Instance().OpenWindow<FarmUpgradeWindow>();
}

void FarmUpgradeWindow::OnPreOpen() {
    lvCount = 0;
    Refresh();
}

void FarmUpgradeWindow::Refresh() {
    if (upgradeType == FarmUpgradeType::Animals)
        RefreshAnimal();
    else
        RefreshBuilding();
}

void FarmUpgradeWindow::RefreshBuilding() {
    // Without a CEO the controls keep what they last showed.
    if (!ceoInfo) return;
    CEOInfo& ceo = *ceoInfo;
    // The title takes the CEO's name but stays hidden in this mode.
    if (txtTitle) txtTitle->text = RefLanguage::GetValue(ceo.GetName());
    show(txtTitle, false);
    Util::SetText(txtLv, "LV {0}", {static_cast<int64_t>(ceo.Lv())});
    show(txtLv, true);
    if (txtSkillDesc) {
        // One skill a line: a wrapped line would read as two skills, so a long one shrinks instead.
        txtSkillDesc->wrap = false;
        txtSkillDesc->text = CEOSkillLines(ceo);
    }
    Util::SetSprite(imgIcon, ceo.GetCEOIcon(), "UI");
    if (txtDesc) txtDesc->text = ceo.refCEO ? RefLanguage::GetValue(ceo.refCEO->Desc) : std::string();
    // At the top level there is nothing left to sell, so the button goes and the price is not
    // worked out.
    if (ceo.IsMax()) {
        if (txtCost) txtCost->text = RefLanguage::GetValue("Max");
        show(btnHire, false);
        return;
    }
    if (txtCost) txtCost->text = ToolMgr::Instance().ACNum(FarmButtons::BuildingPrice(ceo), false, 3);
    show(btnHire, true);
}

void FarmUpgradeWindow::RefreshAnimal() {
    if (!animalInfo) return;
    FarmFactoryInfo& site = *animalInfo;
    const RefFarmAnimal* ref = site.RefAnimal;
    if (txtTitle) txtTitle->text = RefLanguage::GetValue("UNLOCK");
    show(txtTitle, true);
    if (ref) {
        Util::SetSprite(imgIcon, ref->IconName, "UI");
        if (txtDesc) txtDesc->text = RefLanguage::GetValue(ref->Desc);
    }
    show(txtLv, false);
    // One answer drives both the sentence and the button, so the text cannot invite an unlock
    // while the button is hidden.
    const bool ready = site.CanUnlock();
    if (txtSkillDesc) {
        txtSkillDesc->wrap = true;  // a sentence
        if (ready)
            txtSkillDesc->text = RefLanguage::GetValue("Unlock it now!");
        else
            txtSkillDesc->text = RefLanguage::GetValueParam(
                "unlock more worlds to get", {std::string(ref ? engine::enumName(ref->FactoryType) : "")});
    }
    // The price text is a child of this button, so the price written below is seen only when the
    // site is ready.
    show(btnHire, ready);
    if (txtCost) txtCost->text = ToolMgr::Instance().ACNum(site.GetUnlockCost(), false, 3);
}

// In animals mode a successful press closes the window; in building mode the window stays open for
// the next level. A press without a target only clicks.
void FarmUpgradeWindow::OnHireClick() {
    if (upgradeType == FarmUpgradeType::Animals) {
        if (!animalInfo) {
            SettingsMgr::Instance().PlaySound(SoundType::Click);
            return;
        }
        // The press pays and unlocks, or shows the toast; an unlocked site needs the window no more.
        if (FarmButtons::SiteUnlockClick(*animalInfo)) WindowMgr::Instance().CloseWindow<FarmUpgradeWindow>();
        return;
    }
    if (!ceoInfo) {
        SettingsMgr::Instance().PlaySound(SoundType::Click);
        return;
    }
    // When nothing was bought, neither the redraw nor the callback runs.
    if (!FarmButtons::BuildingHireClick(*ceoInfo)) return;
    // Redrawn before the callback, which may close the window and so set ceoInfo to null.
    Refresh();
    // A copy: the callback may close the window, which forgets it.
    if (auto after = upgradeAction) after();
}

void FarmUpgradeWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<FarmUpgradeWindow>();
}

// The pointers are dropped because their objects belong to others and may change before the next
// open. The mode can stay, since both Open methods set it again.
void FarmUpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    ceoInfo = nullptr;
    upgradeAction = nullptr;
    animalView = nullptr;
    animalInfo = nullptr;
    lvCount = 0;
}

}  // namespace game
