#pragma once

#include "game/ui/FlyRewardType.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One row of the timer panel: a running bonus and the time it has left.
class TimeProgressView {
public:
    TimeProgressView(engine::SceneObject* go, FlyRewardType type);

    // Writes the time left.
    void Refresh();
    // Shows or hides the row (its time written first).
    void Show(bool show);

    engine::SceneObject* ItemGO() const { return itemGO_; }
    FlyRewardType FLyType() const { return type_; }
    bool IsShow() const { return isShow_; }

    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtTime = nullptr;

private:
    engine::SceneObject* itemGO_ = nullptr;
    FlyRewardType type_;
    bool isShow_ = false;
};

}  // namespace game
