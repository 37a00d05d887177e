#pragma once

#include "game/core/Singleton.h"

namespace game {

// The player's grade and experience, from a profile layer the game carries but does not grow: it is read at
// start-up and nothing adds experience.
class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr int DefaultMaxExp = 100;
    static constexpr int GradeMaxExp = 100;
    static constexpr const char* GRADE_KEY = "Grade";

    void Init();

    int CurGrade() const { return m_curGrade; }
    void SetCurGrade(int grade);
    int CurExp() const { return m_curExp; }
    // Experience at the grade's maximum raises the grade by one; the surplus stays.
    void SetCurExp(int exp);
    int MaxExp() const { return m_maxExp; }
    // Adds experience the same way (nothing sends it).
    void OnExpAdd(int exp) { SetCurExp(m_curExp + exp); }

private:
    int m_curGrade = 1;
    int m_maxExp = DefaultMaxExp;
    int m_curExp = 0;
};

}  // namespace game
