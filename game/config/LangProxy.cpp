#include "game/config/LangProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/config/RefLanguage.h"
#include "game/core/GameContext.h"

namespace game {

STRATA_REGISTER_COMPONENT(LangProxy);

LangProxy::~LangProxy() { StopListening(); }

void LangProxy::onCreate() { Init(); }

// The listener goes with the element: a destroyed text never hears another language change.
void LangProxy::onDestroy() { StopListening(); }

void LangProxy::Init() {
    txt = object() ? object()->get<engine::ui::Text>() : nullptr;
    if (baseKey.empty() && txt) baseKey = txt->text;
    SetText();
    if (!listening_) {
        Send::RegisterMsg(SendType::LangChange, Listener<&LangProxy::OnLangChange>(this));
        listening_ = true;
    }
    hasInit = true;
}

void LangProxy::SetData(std::string _key, std::vector<engine::text::Arg> _objs) {
    if (!hasInit) Init();
    baseKey = std::move(_key);
    objs = std::move(_objs);
    SetText();
}

void LangProxy::SetText() {
    if (baseKey.empty()) return;
    if (auto* t = txt.get()) t->text = RefLanguage::GetValueParam(baseKey, objs);
}

void LangProxy::OnLangChange(const Args&) { SetText(); }

void LangProxy::StopListening() {
    if (!listening_) return;
    listening_ = false;
    // At the very end of a run the game context may already be gone, and the bus with it.
    if (GameContext::currentOrNull())
        Send::UnregisterMsg(SendType::LangChange, Listener<&LangProxy::OnLangChange>(this));
}

}  // namespace game
