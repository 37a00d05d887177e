/*
 * Shows the player's settings and flips them, with SettingsMgr as the sole holder of the state:
 * the window keeps no copy of it. Opening redraws the icons and the language label from there, and
 * a switch's click flips the setting, plays the click and redraws the icons. The language button
 * opens another window, and the choice made there comes back as a LangChange message that redraws
 * the label. Listeners and the message registration are added in InitMsg and must be taken off one
 * for one in ClearMsg.
 */
#include "game/windows/SettingWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocalSave.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/windows/LanguageWindow.h"

namespace game {

STRATA_REGISTER_WINDOW(SettingWindow);

namespace {
// Listener ids, starting at 1. InitMsg and ClearMsg must use the same id for a button, or its
// listener stays attached.
enum ButtonId { kClose = 1, kSound, kMusic, kVibrate, kLanguage, kRestore };
}  // namespace

// Looks up the controls by their path in the window's object tree, so renaming or moving a node
// there means changing the path here. The later code tests the buttons and the label for null
// before using them.
void SettingWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    btnSound = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnSound");
    imgSound = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnSound/Image");
    btnMusic = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnMusic");
    imgMusic = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnMusic/Image");
    btnVibrate = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnVibrate");
    imgVibrate = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/btnVibrate/Image");
    btnLanguage = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/Language/Button");
    txtBtnLanguage = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/Language/Button/Text");
    BGRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/BG");
    btnRestore = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnRestore");
    // The panel's size is set from code, 500 by 440, and replaces whatever size the layout gave
    // it.
    if (BGRT) BGRT->setSize({kWidth, kHeight});
    if (btnRestore) Util::SetExpandActive(btnRestore->object(), false);
}

// Redraws on each opening, since the settings may have changed while the window was closed.
void SettingWindow::OnPreOpen() {
    RefreshLanguage();
    RefreshIcons();
}

// The lambdas capture this window, so the listeners must not outlive it; ClearMsg takes them off.
void SettingWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kClose, [this] { OnCloseClick(); });
    if (btnSound) btnSound->addListener(this, kSound, [this] { OnSoundClick(); });
    if (btnMusic) btnMusic->addListener(this, kMusic, [this] { OnMusicClick(); });
    if (btnVibrate) btnVibrate->addListener(this, kVibrate, [this] { OnVibrateClick(); });
    if (btnLanguage) btnLanguage->addListener(this, kLanguage, [this] { OnLanguageClick(); });
    if (btnRestore) btnRestore->addListener(this, kRestore, [this] { OnRestoreClick(); });
    // Keeps the label right when the language changes while this window is open, as it does when
    // the list is opened from here.
    Send::RegisterMsg(SendType::LangChange, Listener<&SettingWindow::OnLangChange>(this));
}

// The exact counterpart of InitMsg. A listener added there needs its line here, with the same id,
// or for a message the same handler.
void SettingWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kClose);
    if (btnSound) btnSound->removeListener(this, kSound);
    if (btnMusic) btnMusic->removeListener(this, kMusic);
    if (btnVibrate) btnVibrate->removeListener(this, kVibrate);
    if (btnLanguage) btnLanguage->removeListener(this, kLanguage);
    if (btnRestore) btnRestore->removeListener(this, kRestore);
    Send::UnregisterMsg(SendType::LangChange, Listener<&SettingWindow::OnLangChange>(this));
}

// The button shows the name of the language in use, asked afresh from SettingsMgr.
void SettingWindow::RefreshLanguage() {
    if (txtBtnLanguage) txtBtnLanguage->text = SettingsMgr::Instance().GetLanguageDesc(SettingsMgr::CurLang());
}

// Picks one of two sprites for each switch from its current state. The names are lookup keys in
// the "UI" set, so they must stay spelt as the sprites are.
void SettingWindow::RefreshIcons() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    Util::SetSprite(imgSound, settings.OpenSound() ? "UI_btn_sound_on" : "UI_btn_sound_off", "UI");
    Util::SetSprite(imgMusic, settings.OpenMusic() ? "sound03" : "sound03_off", "UI");
    Util::SetSprite(imgVibrate, settings.OpenVibrate() ? "virateOn" : "virateOff", "UI");
}

void SettingWindow::OnLangChange(const Args&) { RefreshLanguage(); }

void SettingWindow::OnSoundClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenSound(!settings.OpenSound());
    // After the flip: the click is heard only when the sound has just been switched on.
    settings.PlaySound(SoundType::Click);
    RefreshIcons();
}

// Works as the sound switch does: it reads the state, stores the opposite and redraws from what
// SettingsMgr then reports. The click belongs to the sound switch, not to this one.
void SettingWindow::OnMusicClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    settings.PlaySound(SoundType::Click);
    RefreshIcons();
}

// Same sequence as the other two switches; RefreshIcons redraws the three icons together, so no
// handler needs to know which one changed.
void SettingWindow::OnVibrateClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenVibrate(!settings.OpenVibrate());
    settings.PlaySound(SoundType::Click);
    RefreshIcons();
}

// This window is not closed here; the language list opens in addition to it.
void SettingWindow::OnLanguageClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow<LanguageWindow>();
}

void SettingWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<SettingWindow>();
}

void SettingWindow::OnRestoreClick() {
    // The button is hidden in this build; purchases are restored when the store starts.
    SettingsMgr::Instance().PlaySound(SoundType::Click);
}

}  // namespace game
