#pragma once

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// The spine of the game: prepares the process on creation, loads the tables and initialises every manager in a
// fixed order on the first frame, then drives the whole game each frame.
class Launch : public SingletonMonoBehavior<Launch> {
    STRATA_COMPONENT(Launch)
public:
    // Its own creation step: no duplicate check.
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame(float dt) override;
    void onFocus(bool focus) override;
    void onQuit() override;

private:
    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();
};

}  // namespace game
