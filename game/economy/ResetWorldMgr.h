#pragma once

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

// The world reset: once the last world is finished, the game is cleared and the economy starts over in the
// first world while the player keeps diamonds and most meta progress. A save whose world lies beyond the last
// world is turned into such a reset at the next game start.
class ResetWorldMgr : public Singleton<ResetWorldMgr> {
public:
    static constexpr const char* RESET_WORLD_LEVEL = "RESET_WORLD_LEVEL";
    // The current world id, saved by the factories.
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr int LAST_WORLD_ID = 104;

    // How many times the game has been cleared. Reads as an int; assigning writes "RESET_WORLD_LEVEL" at once
    // and sends ResetWorldLevelChange (no arguments).
    class LevelProperty {
    public:
        operator int() const { return m_resetWorldLevel; }
        LevelProperty& operator=(int value);
        LevelProperty(const LevelProperty&) = delete;
        LevelProperty& operator=(const LevelProperty&) = delete;

    private:
        friend class ResetWorldMgr;
        LevelProperty() = default;
        int m_resetWorldLevel = 0;
    };

    // Loads the level, runs the old-save check and listens to TryResetWorld.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // Game-start hook: the pending reset of an old save, else the factories' completion check.
    void StartBattle();
    // Clears the game: the game-clear window opens, the level goes up and the economy starts over. The world
    // row and the current-world list switch later, when the player presses the window's button.
    void Reset();
    void OnTryResetWorld(const Args& args);

    LevelProperty ResetWorldLevel;
    // A save beyond the last world waits for its reset: set at Init, cleared by the reset. While set, factories
    // load no saved coin, floors gain nothing and coins added are ignored.
    bool IsReset = false;

private:
    void InitOlderReset();
};

}  // namespace game
