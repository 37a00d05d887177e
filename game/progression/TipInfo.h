#pragma once

#include <string>
#include <string_view>

#include "engine/core/Enum.h"

namespace game {

// What a tip offers: a hint towards a feature, a news item or a gift.
// clang-format off
#define STRATA_TIP_TYPES(X) X(Guide, 0) X(News, 1) X(Gift, 2)
// clang-format on
STRATA_DEFINE_ENUM(TipType, STRATA_TIP_TYPES)

// One tip the tip manager can offer: its button sits on the main screen until the player taps it, and the
// window it opens hands it back to its group when it closes. Owned by its group.
class TipInfo {
public:
    explicit TipInfo(TipType type) : tipType(type) {}
    virtual ~TipInfo() = default;
    TipInfo(const TipInfo&) = delete;
    TipInfo& operator=(const TipInfo&) = delete;

    // The tip is offered.
    virtual void Use() { canUse = false; }
    // Its window closed: the tip goes back to its group.
    virtual void Recycle() { canUse = true; }
    virtual void m_Update() {}
    virtual void Reset() { canUse = true; }
    // The sprite of its button (isBtnIcon) or of its window.
    virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;
    virtual bool IsCanReset() const { return false; }
    virtual bool IsShowTip() const { return canUse; }
    // Its window opened.
    virtual void Click() {}

    // "<key>_<index>": the save key of one tip row.
    static std::string SaveKey(std::string_view key, int index);

    TipType tipType;
    bool canUse = true;
};

}  // namespace game
