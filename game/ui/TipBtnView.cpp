/*
 * Binds a reusable button to one tip at a time. Show stores the tip, sets its icon and brings the
 * button up as the last sibling; a tap then opens the window that suits the tip's type and
 * releases the button. The tip is held as a plain pointer, so it must stay alive from Show until
 * the tap has been handled.
 */
#include "game/ui/TipBtnView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/config/RefTipGift.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/progression/TipGuideInfo.h"
#include "game/progression/TipNewsInfo.h"
#include "game/ui/TipPanelProxy.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/TipGiftWindow.h"
#include "game/windows/TipGuideWindow.h"
#include "game/windows/TipNewsWindow.h"

namespace game {

namespace {
constexpr int kClickListener = 1;
}  // namespace

TipBtnView::TipBtnView(TipPanelProxy* panel, engine::SceneObject* object) : go(object), tipPanel(panel) {
    btnTip = Util::GetChildControl<engine::ui::Button>(go, "BtnInformation");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "BtnInformation/Image");
    // The listener captures this, so the view has to stay at the same address for as long as the
    // button can be tapped.
    if (btnTip) btnTip->addListener(this, kClickListener, [this] { OnClick(); });
}

void TipBtnView::Show(TipInfo* tip) {
    tipInfo = tip;
    isShow = true;
    factoryID = FactoryMgr::Instance().CurFactoryID();
    if (tip && imgIcon) {
        const std::string sprite = tip->GetIconStr(true, factoryID);
        // Compared by name, so showing a tip with the same icon again doesn't set the sprite a
        // second time.
        if (!imgIcon->sprite || imgIcon->sprite->name != sprite) Util::SetSprite(imgIcon, sprite, "UI");
    }
    if (go) {
        // Moves the button behind its siblings: under a parent with 4 children it gets index 3, so
        // the latest tip comes last.
        go->setSiblingIndex(static_cast<int>(go->parent() ? go->parent()->childCount() : 0) - 1);
        Util::SetExpandActive(go, true);
    }
}

void TipBtnView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    TipInfo* tip = tipInfo;
    if (tip) {
        switch (tip->tipType) {
        case TipType::Gift: {
            // The cast is unchecked and relies on tipType being Gift only for TipGiftInfo objects.
            auto* gift = static_cast<TipGiftInfo*>(tip);
            // Only a cash gift opens a window; other gifts just free the button.
            if (gift->refTipGift && gift->refTipGift->TipGiftType == TipGiftType::Cash)
                if (auto* win = TipGiftWindow::Instance()) win->OpenWindow(tip);
            break;
        }
        case TipType::News:
            if (auto* win = TipNewsWindow::Instance()) {
                // The tip is handed over before the window opens, so the window already has its
                // data by then.
                win->SetData(tip);
                WindowMgr::Instance().OpenWindow<TipNewsWindow>();
            }
            // Outside the window check, so the tip is told of the tap even when no window instance
            // exists.
            tip->Click();
            break;
        case TipType::Guide:
            if (auto* win = TipGuideWindow::Instance()) {
                win->SetData(tip);
                WindowMgr::Instance().OpenWindow<TipGuideWindow>();
            }
            tip->Click();
            break;
        }
    }
    // Released before the panel recomputes its height, so by then this button already reads as not
    // shown.
    tipInfo = nullptr;
    isShow = false;
    if (tipPanel) tipPanel->RefreshHeight();
    Util::SetExpandActive(go, false);
}

}  // namespace game
