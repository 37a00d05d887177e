#pragma once

#include "game/progression/TipInfo.h"

namespace game {

class RefTipNews;
class TipNews;

// A news item. Shown at most twice over all runs: how often it was opened and whether it is still to be shown
// are saved.
class TipNewsInfo : public TipInfo {
public:
    static constexpr const char* TIP_NEWS_KEY = "TIP_NEWS_KEY";
    static constexpr const char* SHOW_TIP_NEWS_KEY = "SHOW_TIP_NEWS_KEY";

    TipNewsInfo(TipNews* group, const RefTipNews* row) : TipInfo(TipType::News), tipNews(group), refTipNews(row) {}

    // Loads the saved values.
    void Init();
    void Use() override { canUse = false; }
    // The item is not offered again this run unless the news are reset.
    void Recycle() override;
    void Reset() override;
    std::string GetIconStr(bool, int) const override { return "iconNews"; }
    bool IsCanReset() const override { return ShowCount() < 2; }
    bool IsShowTip() const override { return IsShow(); }
    void Click() override;

    int ShowCount() const { return m_showCount; }
    void SetShowCount(int value);
    bool IsShow() const { return m_isShow; }
    void SetIsShow(bool value);

    TipNews* tipNews = nullptr;
    const RefTipNews* refTipNews = nullptr;

private:
    int m_showCount = 0;
    bool m_isShow = true;
};

}  // namespace game
