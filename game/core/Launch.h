#pragma once

#include <string>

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

    // Start-up stopped after the table load because a table the game cannot run without is missing or empty;
    // the game never reaches Main, and the run must end. The reason is logged once and kept here.
    bool StartFailed() const { return !startError_.empty(); }
    const std::string& StartError() const { return startError_; }

private:
    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();

    std::string startError_;
};

}  // namespace game
