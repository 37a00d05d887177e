/*
 * Fills a strip with one button per hired CEO, taking the list from CEOMgr and reusing buttons
 * between refreshes. SetData draws the strip and starts listening for CEOUpgrade, each of which
 * rebuilds the list; ClearData stops that and hides the panel. The button views point at CEO
 * records they do not own.
 */
#include "game/ui/CEOPanelProxy.h"

#include "engine/core/Template.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/CEOInfo.h"
#include "game/progression/CEOMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/CEOUpgradeWindow.h"
#include "game/windows/CEOWindow.h"

namespace game {

namespace {
constexpr int kClickListener = 1;
}  // namespace

CEOPanelBtnView::CEOPanelBtnView(engine::SceneObject* go) : ItemGO(go) {
    btnClick = Util::GetChildControl<engine::ui::Button>(go, "BtnCeo");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "BtnCeo/Image");
    if (auto* b = btnClick.get()) b->addListener(this, kClickListener, [this] { OnClick(); });
}

// The button is held by a weak reference, so if it went away first there is nothing to detach
// from.
CEOPanelBtnView::~CEOPanelBtnView() {
    if (auto* b = btnClick.get()) b->removeListener(this, kClickListener);
}

void CEOPanelBtnView::SetData(CEOInfo* ceo) {
    info = ceo;
    if (ceo) Util::SetSprite(imgIcon, ceo->GetCEOIcon(), "UI");
    if (ItemGO) ItemGO->setActive(true);
}

// Hides the button but keeps it for a later SetData; with info null, a press does nothing.
void CEOPanelBtnView::Clear() {
    info = nullptr;
    if (ItemGO) ItemGO->setActive(false);
}

// The window is opened first and given its CEO afterwards; if it could not be created, the second
// step is skipped.
void CEOPanelBtnView::OnClick() {
    if (!info) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow<CEOUpgradeWindow>();
    if (auto* win = CEOUpgradeWindow::Instance()) win->SetData(info);
}

CEOPanelProxy::CEOPanelProxy(engine::SceneObject* panel) : ItemGO(panel) {
    rectTr = panel ? panel->get<engine::ui::RectTransform>() : nullptr;
    gridLayout = panel ? panel->get<engine::ui::GridLayoutGroup>() : nullptr;
    btnCEO = Util::GetChildControl<engine::ui::Button>(panel, "Ceo00/BtnCeo");
    // This child serves only as the template for copies and stays hidden itself; SetData on a view
    // turns its copy on.
    ceoBtnPrefab = panel ? panel->find("Ceo00 (1)") : nullptr;
    if (ceoBtnPrefab) ceoBtnPrefab->setActive(false);
    if (auto* b = btnCEO.get())
        b->addListener(this, kClickListener, [] {
            SettingsMgr::Instance().PlaySound(SoundType::Click);
            WindowMgr::Instance().OpenWindow<CEOWindow>();
        });
}

CEOPanelProxy::~CEOPanelProxy() {
    ClearData();
    if (auto* b = btnCEO.get()) b->removeListener(this, kClickListener);
}

void CEOPanelProxy::SetData() {
    RefreshList();
    // The flag keeps repeated SetData calls from registering twice.
    if (!listening_) {
        Send::RegisterMsg(SendType::CEOUpgrade, Listener<&CEOPanelProxy::OnCEOUpgrade>(this));
        listening_ = true;
    }
    if (ItemGO) ItemGO->setActive(true);
}

void CEOPanelProxy::ClearData() {
    // The bus is touched only while a game context exists, so destruction after the game has ended
    // skips it; the flag is dropped either way.
    if (listening_ && GameContext::currentOrNull())
        Send::UnregisterMsg(SendType::CEOUpgrade, Listener<&CEOPanelProxy::OnCEOUpgrade>(this));
    listening_ = false;
    if (ItemGO && !ItemGO->destroyed()) ItemGO->setActive(false);
}

// With levels 0, 2 and 1 and no views yet, the first CEO is skipped, two copies are made and
// ceoCount ends at 2. If one CEO remains next time, the first view is refilled and the second
// cleared.
void CEOPanelProxy::RefreshList() {
    ceoCount = 0;
    for (const auto& info : CEOMgr::Instance().infoList) {
        if (info->Lv() <= 0) continue;
        // Equal means the existing views are used up, so one more is needed. Without a template or
        // a copy the loop stops, keeping the buttons filled so far.
        if (static_cast<size_t>(ceoCount) == viewList.size()) {
            if (!ceoBtnPrefab) break;
            engine::SceneObject* copy =
                engine::cloneObject(*ceoBtnPrefab->scene(), *ceoBtnPrefab, ceoBtnPrefab->parent());
            if (!copy) break;
            viewList.push_back(std::make_unique<CEOPanelBtnView>(copy));
        }
        viewList[static_cast<size_t>(ceoCount++)]->SetData(info.get());
    }
    for (size_t i = static_cast<size_t>(ceoCount); i < viewList.size(); ++i) viewList[i]->Clear();
    // The strip is as tall as its grid: the hire button and one cell per hired CEO.
    if (rectTr && gridLayout) rectTr->sizeDelta = gridLayout->preferredSize();
}

}  // namespace game
