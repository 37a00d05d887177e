/*
 * Ties one button of the language list to a language id. The constructor fills in the name and
 * hooks the click, the destructor unhooks it, and a click stores the language before closing the
 * list.
 */
#include "game/windows/LangBtnView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/LanguageWindow.h"

namespace game {

namespace {
constexpr int kClickListener = 1;
}  // namespace

LangBtnView::LangBtnView(engine::SceneObject* _go, int _lang) : go(_go), lang(_lang) {
    button = _go ? _go->get<engine::ui::Button>() : nullptr;
    txtDesc = Util::GetChildControl<engine::ui::Text>(_go, "Text");
    if (txtDesc) txtDesc->text = SettingsMgr::Instance().GetLanguageDesc(lang);
    // The clone comes from a template that LanguageWindow has hidden, so it has to be switched on
    // here.
    Util::SetExpandActive(_go, true);
    if (button) button->addListener(this, kClickListener, [this] { OnClick(); });
}

LangBtnView::~LangBtnView() {
    // The button may be gone with its scene already.
    if (button && go) button->removeListener(this, kClickListener);
}

void LangBtnView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // `button` is a plain pointer; the destructor relies on the Ref in `go` to tell whether its
    // object still exists.
    SettingsMgr::SetCurLang(lang);
    WindowMgr::Instance().CloseWindow<LanguageWindow>();
}

}  // namespace game
