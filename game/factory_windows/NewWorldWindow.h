#pragma once

#include "game/core/Singleton.h"

namespace game {

// The new-world window shown inside the world portal. Until the window exists only its name is used: it is
// opened and closed by name through the window manager.
class NewWorldWindow : public Singleton<NewWorldWindow> {
public:
    static constexpr const char* kName = "NewWorldWindow";
};

}  // namespace game
