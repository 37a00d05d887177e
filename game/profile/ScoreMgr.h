#pragma once

#include "game/core/Singleton.h"

namespace game {

// A score and the best one, from the profile layer the game carries but does not start.
class ScoreMgr : public Singleton<ScoreMgr> {
public:
    static constexpr const char* BEST_SCORE_KEY = "BestScore";

    void Init();
    int Score() const { return m_score; }
    // A score above the best raises the best.
    void SetScore(int score);
    int BestScore() const { return m_bestScore; }
    void SetBestScore(int score);

private:
    int m_score = 0;
    int m_bestScore = 0;
};

}  // namespace game
