/*
 * Fills one guardian cell and keeps it current. The constructor looks up the controls by path once
 * and hooks the button. SetData stores the guardian and floor, draws what depends on the star
 * level, and calls Refresh for the values that change during play, so Refresh alone is enough
 * after an EXP or post change. CurSoldierInfo decides whether the cell counts as filled: without
 * it Refresh does nothing, a tap only logs an error and IsShown is false.
 */
#include "game/raid/ChooseSoldierItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefSoldier.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/raid/SoldierDataWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
constexpr int kCellListener = 1;
}  // namespace

ChooseSoldierItemView::ChooseSoldierItemView(engine::SceneObject* go) : ItemGO(go) {
    if (!go) return;
    btn = Util::GetChildControl<engine::ui::Button>(go, "Root");
    imgBG = Util::GetChildControl<engine::ui::Image>(go, "Root/BG");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/imgIcon");
    txtLevel = Util::GetChildControl<engine::ui::Text>(go, "Root/txtLevel");
    txtExp = Util::GetChildControl<engine::ui::Text>(go, "Root/fillBg/txtExp");
    imgFill = Util::GetChildControl<engine::ui::Image>(go, "Root/fillBg/fill");
    workingGO = go->find("Root/working");
    txtWorking = Util::GetChildControl<engine::ui::Text>(go, "Root/working/Text");
    upgradeTip = go->find("Root/UpgradeTip");
    if (engine::SceneObject* stars = go->find("Root/stars"))
        for (size_t i = 0; i < stars->childCount(); ++i)
            if (engine::SceneObject* star = stars->child(i)->child(0)) starList.push_back(star);
    if (btn) btn->addListener(this, kCellListener, [this] { OnClick(); });
}

ChooseSoldierItemView::~ChooseSoldierItemView() {
    // The listener captures this cell and so must go with it. ItemGO is tested first because btn
    // is a bare pointer into that object and may be used only while the object is still there.
    if (ItemGO.get() && btn) btn->removeListener(this, kCellListener);
}

void ChooseSoldierItemView::SetData(SoldierInfo* soldierInfo, FloorInfo* floorInfo) {
    CurSoldierInfo = soldierInfo;
    EnterFloorInfo = floorInfo;
    if (!soldierInfo) return;
    const int stars = soldierInfo->CurRefSoldier ? soldierInfo->CurRefSoldier->StarLevel : 1;
    const auto& colors = SoldierMgr::Instance().QualityColorsList;
    // Star levels count from 1 and the colours from 0: three stars take colors[2] and light stars
    // 0, 1 and 2 below. A level outside the list leaves the background colour as it was.
    if (imgBG && stars >= 1 && stars <= static_cast<int>(colors.size()))
        imgBG->color = ToolMgr::Instance().HexToColor(colors[static_cast<size_t>(stars - 1)]);
    Util::SetSprite(imgIcon, soldierInfo->GetIconName(), "UI");
    for (size_t i = 0; i < starList.size(); ++i) Util::SetExpandActive(starList[i], static_cast<int>(i) < stars);
    Refresh();
    Util::SetExpandActive(ItemGO.get(), true);
}

void ChooseSoldierItemView::Refresh() {
    SoldierInfo* s = CurSoldierInfo;
    if (!s) return;
    Util::SetExpandActive(upgradeTip, s->IsCanUpgrade());
    if (txtLevel) txtLevel->text = "Lv." + std::to_string(s->SoldierLevel());
    if (txtExp) txtExp->text = s->GetExpDes();
    if (imgFill) imgFill->fillAmount = s->GetExpFill();
    const bool working = s->soldierState == SoldierState::Use;
    Util::SetExpandActive(workingGO, working);
    // The floor text is written only while the guardian is at work; otherwise its parent is hidden
    // and the old text does not show.
    if (working && txtWorking) txtWorking->text = RefLanguage::GetValue("Mine") + " " + s->GetPos();
}

void ChooseSoldierItemView::ClearData() {
    CurSoldierInfo = nullptr;
    Util::SetExpandActive(ItemGO.get(), false);
}

bool ChooseSoldierItemView::IsShown() const {
    auto* go = ItemGO.get();
    return go && go->selfActive() && CurSoldierInfo;
}

void ChooseSoldierItemView::OnClick() {
    if (!CurSoldierInfo) {
        engine::logError("SoldierInfo is null!");
        return;
    }
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow<SoldierDataWindow>();
    // The window has to be opened before its instance can be asked for, and the instance may still
    // be null.
    if (auto* win = SoldierDataWindow::Instance()) win->SetData(CurSoldierInfo, EnterFloorInfo);
}

}  // namespace game
