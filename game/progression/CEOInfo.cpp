/*
 * Holds one CEO's level and the skills parsed from its table text. Upgrade takes the diamonds,
 * saves the new level and sends CEOUpgrade, on which CEOMgr sums the skill bonuses again.
 */
#include "game/progression/CEOInfo.h"

#include <charconv>
#include <string_view>

#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"

namespace game {

namespace {

// The result still points into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

CEOInfo::CEOInfo(const RefCEO* ref) : refCEO(ref) {
    if (!refCEO) return;
    m_lv = LocalSave::GetInt(CEO_LV_KEY + std::to_string(refCEO->Index), 0);
    std::string_view rest = refCEO->Skills;
    while (!rest.empty()) {
        // Without a further comma the token is all that remains and the loop ends after it. A list
        // such as "1, 2,,x" yields 1 and 2, passes over the gap and logs x.
        const size_t comma = rest.find(',');
        const std::string_view token = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (token.empty()) continue;
        int id = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), id);
        // The end check rejects text such as "12a", where from_chars reads 12 and stops without an
        // error.
        if (ec != std::errc() || end != token.data() + token.size()) {
            engine::logError("error CEOInfo.skillList: " + std::string(token));
            continue;
        }
        // A skill without row is skipped; the lookup logs it.
        if (const RefCEOSkill* skill = RefCEOSkill::GetRef(id)) skillList.push_back(skill);
    }
}

void CEOInfo::SetLv(int value) {
    m_lv = value;
    if (refCEO) LocalSave::SetInt(CEO_LV_KEY + std::to_string(refCEO->Index), value);
}

double CEOInfo::GetCost() const {
    const int cost = refCEO ? refCEO->Cost : 0;
    // A Cost of 10 gives 10 at level 1 and 16 at level 4.
    return static_cast<double>(cost) + 2.0 * m_lv - 2.0;
}

bool CEOInfo::CanUpgrade() const { return GetCost() <= CurrencyMgr::Instance().Diamond(); }

void CEOInfo::Upgrade(bool free) {
    if (!free && !CanUpgrade()) return;
    // The price depends on m_lv, so it is taken before the level rises.
    if (!free) CurrencyMgr::Instance().AddDiamond(-GetCost());
    SetLv(m_lv + 1);
    Send::SendMsg(SendType::CEOUpgrade, NoArgs());
}

std::string CEOInfo::GetName() const { return refCEO ? refCEO->Name : std::string(); }

std::string CEOInfo::GetCEOIcon() const { return "iconBuiliding" + std::to_string(refCEO ? refCEO->Index : 0); }

}  // namespace game
