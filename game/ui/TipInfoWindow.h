#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/WindowMgr.h"

namespace game {

class TipInfo;

// Base of the tip windows (gift, hint, news): the shared close and OK buttons, title, button text and icon,
// and the tip being shown. The tip is used up when its window closes. `Tip` is the tip type; it needs only
// `Recycle()`. The tip is borrowed from the tip manager, which owns it.
template <class T, class Tip = TipInfo>
class TipInfoWindow : public BaseWindowWrapper<T> {
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnOK = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtBtn = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    Tip* tipInfo = nullptr;

    virtual void OnCloseClick() { SettingsMgr::Instance().PlaySound(SoundType::Click); }
    virtual void OnOKClick() { SettingsMgr::Instance().PlaySound(SoundType::Click); }
    // Fills the window from `tipInfo`.
    virtual void Refresh() {}

protected:
    void InitCtrl() override {
        btnClose = Util::GetChildControl<engine::ui::Button>(this->object(), "Root/BG/btnClose");
        btnOK = Util::GetChildControl<engine::ui::Button>(this->object(), "Root/BG/btnOK");
        txtTitle = Util::GetChildControl<engine::ui::Text>(this->object(), "Root/BG/title");
        txtBtn = Util::GetChildControl<engine::ui::Text>(this->object(), "Root/BG/btnOK/Text");
        imgIcon = Util::GetChildControl<engine::ui::Image>(this->object(), "Root/BG/icon");
    }
    void InitMsg() override {
        if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
        if (btnOK) btnOK->addListener(this, kOkListener, [this] { OnOKClick(); });
    }
    void ClearMsg() override {
        if (btnClose) btnClose->removeListener(this, kCloseListener);
        if (btnOK) btnOK->removeListener(this, kOkListener);
    }
    void OnPreOpen() override { Refresh(); }
    void OnOpen() override {}
    void OnPreClose() override {
        BaseWindow::OnPreClose();
        if (tipInfo) tipInfo->Recycle();
        tipInfo = nullptr;
    }

private:
    static constexpr int kCloseListener = 1;
    static constexpr int kOkListener = 2;
};

}  // namespace game
