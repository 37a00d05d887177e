#pragma once

#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The screen shown while the game state is Loading. It opens before the language table is loaded, so all it
// shows comes from its template and nothing in it goes through the language table.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
    STRATA_COMPONENT(LoadingWindow)
public:
    // The load progress (0..1). Heard while the window is open; nothing is shown for it.
    void OnLoadingProgress(const Args& args);

protected:
    void InitMsg() override;
    void ClearMsg() override;
};

}  // namespace game
