#pragma once

#include "game/progression/TipInfo.h"

namespace game {

class RefTipGuide;
class TipGuide;

// A hint that points to a feature worth using now. It becomes available its row's `Time` after tips start and
// is opened at most twice over all runs: how often it was opened and whether it is still to be shown are saved.
class TipGuideInfo : public TipInfo {
public:
    static constexpr const char* TIP_GUIDE_KEY = "TIP_GUIDE_KEY";
    static constexpr const char* SHOW_TIP_GUIDE_KEY = "SHOW_TIP_GUIDE_KEY";

    TipGuideInfo(TipGuide* group, const RefTipGuide* row)
        : TipInfo(TipType::Guide), tipGuide(group), refTipGuide(row) {}

    // Loads the saved values; the hint waits its row's time.
    void Init();
    void Use() override;
    void Recycle() override;
    void m_Update() override;
    void Reset() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;
    bool IsCanReset() const override { return ShowCount() < 2; }
    bool IsShowTip() const override { return IsShow(); }
    void Click() override;
    // The feature it points to has something to do now.
    bool CheckCanUse() const;

    int ShowCount() const { return m_showCount; }
    void SetShowCount(int value);
    bool IsShow() const { return m_isShow; }
    void SetIsShow(bool value);

    TipGuide* tipGuide = nullptr;
    const RefTipGuide* refTipGuide = nullptr;
    double curTime = 0.0;

private:
    int m_showCount = 0;
    bool m_isShow = true;
};

}  // namespace game
