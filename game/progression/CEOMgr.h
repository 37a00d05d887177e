#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/CEOInfo.h"

namespace game {

// The CEOs, the hire count and the seven skill totals the economy reads.
class CEOMgr : public Singleton<CEOMgr> {
public:
    static constexpr const char* HIRE_CEO_COUNT_KEY = "HireCEOCount";

    // Reads the hire count, builds one CEO per table row, computes the totals and listens to CEOUpgrade.
    void Init();
    // Stops listening.
    void Clear();

    int HireCount() const { return m_hireCount; }
    // Stores, saves and sends HireCountChange.
    void SetHireCount(int value);

    // 20 x building id, or 20 x hire count for building 0.
    double GetHireCost(int buidingID) const;
    bool CanHire(int buidingID) const;
    // Pays the hire cost (not checked), raises the hire count, then levels the CEO to 1 for free.
    void HireCEO(CEOInfo* ceoInfo);
    // Hires an unhired CEO by weight (the first of the table for the very first hire).
    void RandomHire(bool fix);
    bool HasCEOLock() const;
    CEOInfo* GetInfo(int index) const;
    // The total of that skill type, 0 when no CEO has such a skill.
    float GetTypeAddition(CEOSkillType skillType) const;
    // Some CEO can be hired or levelled with the diamonds at hand.
    bool CanUnlockOrUpgrade() const;
    // Rebuilds the totals from the levels.
    void RefreshAddition();

    std::vector<std::unique_ptr<CEOInfo>> infoList;
    std::vector<std::pair<CEOSkillType, float>> additionDic;

private:
    void OnCEOUpgrade(const Args& args);

    int m_hireCount = 0;
};

}  // namespace game
