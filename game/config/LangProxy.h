#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/text/Text.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"

namespace game {

// Shows a language-table key on the text element of its object in the current language, and shows it again
// whenever the language changes. Without a key set beforehand, the element's design-time text is the key.
class LangProxy : public engine::Component {
    STRATA_COMPONENT(LangProxy)
public:
    LangProxy() = default;
    ~LangProxy() override;

    std::string baseKey;
    engine::Ref<engine::ui::Text> txt;
    std::vector<engine::text::Arg> objs;  // format arguments, kept across language changes
    bool hasInit = false;

    void fields(engine::FieldVisitor& v) override { v.field("baseKey", baseKey); }

    // Binds the text element, takes its text as the key when none is set, shows it and starts following
    // language changes.
    void Init();
    // Sets the key and its format arguments, then shows them.
    void SetData(std::string _key, std::vector<engine::text::Arg> _objs = {});
    void SetText();
    void OnLangChange(const Args& args);

    void onCreate() override;
    void onDestroy() override;

private:
    void StopListening();
    bool listening_ = false;
};

}  // namespace game
