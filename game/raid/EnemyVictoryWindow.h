#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

// The defeat window. Until its window lands this keeps its rules without a picture: opened by name through the
// window manager, it pays the guardians who fought their failure EXP and shows the loss as "-" and the amount.
class EnemyVictoryWindow : public Singleton<EnemyVictoryWindow> {
public:
    static constexpr const char* kName = "EnemyVictoryWindow";

    static bool IsOpen();
    void Open();
    void SetData(const std::string& des);
    // The close button.
    bool OnCloseClick();

    std::string txtDes;
    // "+N" per guardian who fought.
    std::vector<std::string> rows;
};

}  // namespace game
