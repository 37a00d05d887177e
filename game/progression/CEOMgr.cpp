/*
 * Hires CEOs for diamonds and keeps the summed bonus of each skill type. Hires end in
 * CEOInfo::Upgrade, whose CEOUpgrade message returns to OnCEOUpgrade and rebuilds additionDic, so
 * the totals stay current only while the listener from Init is registered. The hire count rises
 * with hires for a building too, which makes the next random hire dearer.
 */
#include "game/progression/CEOMgr.h"

#include "game/config/RefCEO.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/ToolMgr.h"

namespace game {

namespace {

constexpr double kHirePrice = 20.0;

}  // namespace

void CEOMgr::Init() {
    m_hireCount = LocalSave::GetInt(HIRE_CEO_COUNT_KEY, 0);
    infoList.clear();
    for (auto [key, row] : RefCEO::cacheMap()) {
        (void)key;
        infoList.push_back(std::make_unique<CEOInfo>(&row));
    }
    // Loading the levels sends no CEOUpgrade, so the first totals are built directly.
    RefreshAddition();
    Send::RegisterMsg(SendType::CEOUpgrade, Listener<&CEOMgr::OnCEOUpgrade>(this));
}

void CEOMgr::Clear() { Send::UnregisterMsg(SendType::CEOUpgrade, Listener<&CEOMgr::OnCEOUpgrade>(this)); }

void CEOMgr::SetHireCount(int value) {
    m_hireCount = value;
    LocalSave::SetInt(HIRE_CEO_COUNT_KEY, value);
    Send::SendMsg(SendType::HireCountChange, NoArgs());
}

double CEOMgr::GetHireCost(int buidingID) const {
    // Building 0 means a random hire, priced by the hires so far: free at a count of 0, 60 at 3.
    // Building 2 costs 40 whatever the count.
    return buidingID != 0 ? kHirePrice * buidingID : kHirePrice * m_hireCount;
}

bool CEOMgr::CanHire(int buidingID) const { return GetHireCost(buidingID) <= CurrencyMgr::Instance().Diamond(); }

void CEOMgr::HireCEO(CEOInfo* ceoInfo) {
    if (!ceoInfo) {
        engine::logError("error CEOMgr.HireCEO: null");
        return;
    }
    const int building = ceoInfo->refCEO ? ceoInfo->refCEO->BuildingID : 0;
    // The balance is not checked here, so the caller has to ask CanHire first. For building 0 the
    // price depends on the count, so it is paid before the count rises.
    CurrencyMgr::Instance().AddDiamond(-GetHireCost(building));
    SetHireCount(m_hireCount + 1);
    ceoInfo->Upgrade(true);
}

void CEOMgr::RandomHire(bool fix) {
    if (!CanHire(0) && !fix) return;
    std::vector<CEOInfo*> candidates;
    int weightSum = 0;
    for (auto& info : infoList)
        if (info->Lv() < 1) {
            candidates.push_back(info.get());
            weightSum += info->refCEO ? info->refCEO->Probability : 0;
        }
    // With everyone hired this leaves before the payment, so no diamonds are spent.
    if (candidates.empty()) return;
    if (!fix) {
        CurrencyMgr::Instance().AddDiamond(-kHirePrice * m_hireCount);
        SetHireCount(m_hireCount + 1);
    }
    CEOInfo* chosen = nullptr;
    if (m_hireCount == 1) {
        chosen = infoList.front().get();
    } else {
        // Weighted draw: each candidate owns a stretch as long as its Probability. With weights
        // 10, 30 and 60, an r of 35 passes the first at 10 and picks the second at 40.
        const int r = ToolMgr::Instance().RangeWithMax(1, weightSum);
        int running = 0;
        for (CEOInfo* c : candidates) {
            running += c->refCEO ? c->refCEO->Probability : 0;
            if (running >= r) {
                chosen = c;
                break;
            }
        }
    }
    // Free, because any price was taken above; it lifts the level from 0 to 1 for a candidate.
    if (chosen) chosen->Upgrade(true);
}

bool CEOMgr::HasCEOLock() const {
    for (auto& info : infoList)
        if (info->Lv() <= 0) return true;
    return false;
}

CEOInfo* CEOMgr::GetInfo(int index) const {
    for (auto& info : infoList)
        if (info->refCEO && info->refCEO->Index == index) return info.get();
    return nullptr;
}

float CEOMgr::GetTypeAddition(CEOSkillType skillType) const {
    for (auto& [type, total] : additionDic)
        if (type == skillType) return total;
    return 0.0f;
}

bool CEOMgr::CanUnlockOrUpgrade() const {
    for (auto& info : infoList) {
        const int building = info->refCEO ? info->refCEO->BuildingID : 0;
        // A CEO at the top has no level left to buy, whatever its next price would be.
        if (info->Lv() <= 0 ? CanHire(building) : !info->IsMax() && info->CanUpgrade()) return true;
    }
    return false;
}

void CEOMgr::RefreshAddition() {
    // The totals are rebuilt from zero, since adding to the old ones would count earlier levels
    // twice. Known types keep their entries.
    for (auto& entry : additionDic) entry.second = 0.0f;
    for (auto& info : infoList)
        for (const RefCEOSkill* skill : info->skillList) {
            auto it = additionDic.begin();
            while (it != additionDic.end() && it->first != skill->CEOSkillType) ++it;
            if (it == additionDic.end()) {
                additionDic.emplace_back(skill->CEOSkillType, 0.0f);
                // emplace_back may invalidate iterators, so the position is taken afresh.
                it = additionDic.end() - 1;
            }
            // An Add of 0.5 at level 3 gives 1.5. Level 0 gives 0, so CEOs not yet hired need no
            // filter.
            it->second += info->GetSkillAddition(*skill);
        }
}

void CEOMgr::OnCEOUpgrade(const Args&) { RefreshAddition(); }

}  // namespace game
