#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class SoldierInfo;

// The raid panel. Until its window lands this keeps the panel's rules without a picture: opened by name through
// the window manager, SetData fixes the reward gold and the guardians' promised EXP, and its Fight, close and
// air-support buttons do what the panel's buttons do.
class FightStartWindow : public Singleton<FightStartWindow> {
public:
    static constexpr const char* kName = "FightStartWindow";

    static bool IsOpen();
    void SetData();

    // The Fight button is enabled only while a wave waits.
    bool IsFightEnabled() const;
    // The air-support block: shown outside the countdown once three taps were made.
    bool IsShowSupport() const;
    // The ad button of the block (the block shows the ready label instead once air support is on).
    bool IsShowSupportAd() const;
    bool OnFightClick();
    bool OnCloseClick();
    bool OnAdClick();

    int setDataCount = 0;
    bool closeShown = true;
    std::vector<SoldierInfo*> soldierInfoList;
    // The reward rows as they would read: the gold row first, then "+N" per guardian.
    std::vector<std::string> rows;
};

}  // namespace game
