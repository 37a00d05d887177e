#pragma once

#include "game/core/Singleton.h"

namespace game {

// Offline earnings. Only the pause entry exists so far; it records the calls.
class OfflineMgr : public Singleton<OfflineMgr> {
public:
    void Init() {}
    void OnPause(bool pause) {
        if (pause)
            ++pauses;
        else
            ++resumes;
    }
    int pauses = 0;
    int resumes = 0;
};

}  // namespace game
