#pragma once

#include "game/core/Singleton.h"

namespace game {

// The farm's decorations, bought one at a time for a diamond each and never more than the conveyor level.
// Decoration i (from 1) is shown once the conveyor level and the count bought both reach i; the one offered is
// the next unbought one within the conveyor level. The farm scene shows them and the purchase panel.
class FarmDecorationMgr : public Singleton<FarmDecorationMgr> {
public:
    // Decoration spots the farm scene holds, until the scene says otherwise.
    static constexpr int kDefaultDecorationCount = 9;

    // Made at start-up with the other farm managers; the farm scene sets `decorationCount` when it is built.
    void Init() {}
    // The index offered (min(count bought + 1, conveyor level)), or 0 when no decoration has that index.
    int OfferedIndex() const;
    // A decoration is offered and not bought yet.
    bool IsCanUnlock() const;
    // Decoration `index` is on show.
    bool IsShown(int index) const;
    // The panel's button: buys the offered decoration, or shows the toast when the diamonds fall short; false
    // when nothing was bought.
    bool OnBtnUnlockClick();

    int decorationCount = kDefaultDecorationCount;
};

}  // namespace game
