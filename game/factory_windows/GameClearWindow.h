#pragma once

#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// Shown when the last world is finished and the game starts over. Its button is the one way on from the
// world reset: only then does the reset world become the current one. It has no other way to close.
class GameClearWindow : public BaseWindowWrapper<GameClearWindow> {
    STRATA_COMPONENT(GameClearWindow)
public:
    engine::ui::Button* btnGO = nullptr;

    void OnGoClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

}  // namespace game
