#include "game/profile/GradeMgr.h"

#include "game/core/LocalSave.h"
#include "game/core/Send.h"

namespace game {

namespace {
int maxExpOf(int grade) { return grade * GradeMgr::GradeMaxExp + GradeMgr::DefaultMaxExp; }
}  // namespace

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(GRADE_KEY, 1);
    m_maxExp = maxExpOf(m_curGrade);
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int grade) {
    const int change = grade - m_curGrade;
    m_curGrade = grade;
    LocalSave::SetInt(GRADE_KEY, grade);
    m_maxExp = maxExpOf(grade);
    Send::SendMsg(SendType::GradeChange, MakeArgs(change, grade));
}

void GradeMgr::SetCurExp(int exp) {
    const int change = exp - m_curExp;
    m_curExp = exp;
    // One grade per call at most, so a very large gain never spins here; the rest waits for the next gain.
    if (m_curExp >= m_maxExp && m_maxExp > 0) {
        m_curExp -= m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg(SendType::ExpChange, MakeArgs(change, m_curExp, m_maxExp));
}

}  // namespace game
