#pragma once

#include <string>
#include <vector>

#include "game/config/RefCEO.h"
#include "game/config/RefCEOSkill.h"

namespace game {

// One CEO: its level (0 = not hired, 5 = top) and its skills.
class CEOInfo {
public:
    static constexpr const char* CEO_LV_KEY = "CEOLv_";

    // Reads the level from "CEOLv_<Index>" and looks up the skills named in `Skills` (unknown ones skipped).
    explicit CEOInfo(const RefCEO* ref);

    int Lv() const { return m_lv; }
    // Stores and saves at once.
    void SetLv(int value);

    // Diamond price of the next level: Cost + 2 x Lv - 2.
    double GetCost() const;
    // The price is covered by the diamond balance (no level check).
    bool CanUpgrade() const;
    bool IsMax() const { return m_lv > 4; }
    // Pays (unless free) and raises the level, then sends CEOUpgrade; nothing when unaffordable and not free.
    void Upgrade(bool free);
    float GetSkillAddition(const RefCEOSkill& refSkill) const { return refSkill.Add * static_cast<float>(m_lv); }
    std::string GetName() const;
    std::string GetCEOIcon() const;

    const RefCEO* refCEO = nullptr;
    std::vector<const RefCEOSkill*> skillList;

private:
    int m_lv = 0;
};

}  // namespace game
