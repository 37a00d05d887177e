#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One button of the language list: the language's own name; a tap switches to it and closes the list.
class LangBtnView {
public:
    LangBtnView(engine::SceneObject* go, int lang);
    LangBtnView(const LangBtnView&) = delete;
    LangBtnView& operator=(const LangBtnView&) = delete;
    ~LangBtnView();

    engine::Ref<engine::SceneObject> go;
    int lang = 0;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* txtDesc = nullptr;

    void OnClick();
};

}  // namespace game
