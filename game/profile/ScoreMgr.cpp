/*
 * Keeps the running score in memory and the best one in the save; a new best is stored before
 * ScoreChange is sent.
 */
#include "game/profile/ScoreMgr.h"

#include "game/config/RefEnums.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"

namespace game {

void ScoreMgr::Init() { m_bestScore = LocalSave::GetInt(BEST_SCORE_KEY, 0); }

void ScoreMgr::SetScore(int score) {
    const int change = score - m_score;
    m_score = score;
    // Strictly above: equalling a best of 50 saves and announces nothing.
    if (m_score > m_bestScore) SetBestScore(m_score);
    Send::SendMsg(SendType::ScoreChange, MakeArgs(change, m_score));
}

void ScoreMgr::SetBestScore(int score) {
    m_bestScore = score;
    LocalSave::SetInt(BEST_SCORE_KEY, score);
    Send::SendMsg(SendType::TaskValueChange, MakeArgs(TaskType::BestScore));
}

}  // namespace game
