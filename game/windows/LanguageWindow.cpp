/*
 * Fills the language list by cloning a template button for each entry of the language dictionary.
 * Each clone gets a LangBtnView that handles the choice by itself; the window handles only its own
 * close button.
 */
#include "game/windows/LanguageWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(LanguageWindow);

namespace {
constexpr int kCloseListener = 1;
}  // namespace

void LanguageWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    viewPrefab = go->find("Root/BG/Bg/Layout/Button");
    if (!viewPrefab) {
        // btnClose has been looked up by now, so without a template the list stays empty but the
        // window can still be closed.
        engine::logError("LanguageWindow: no button template");
        return;
    }
    // The template stays among its clones under the same parent and would show as an extra button
    // if left active.
    Util::SetExpandActive(viewPrefab, false);
    engine::SceneObject* parent = viewPrefab->parent();
    for (const auto& [lang, name] : SettingsMgr::Instance().languageDic()) {
        engine::SceneObject* clone = engine::cloneObject(*go->scene(), *viewPrefab, parent);
        // Held by pointer because a view cannot be copied and its click listener captures its
        // address, which must not change when the vector grows.
        btnViewList.push_back(std::make_unique<LangBtnView>(clone, lang));
    }
}

void LanguageWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
}

void LanguageWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
}

void LanguageWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<LanguageWindow>();
}

}  // namespace game
