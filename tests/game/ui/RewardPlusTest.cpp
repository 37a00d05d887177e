/*
 * Checks the button that offers a rewarded ad and the label that counts the uses left today. Both
 * read the day's count from the ad manager and lay themselves out when they become active or when
 * a message arrives, so tests change the stored state first and then send the message or switch
 * the object on. Most button tests write the count directly, while the label test goes through
 * whole ads. The icon, the label and the reset time are separate objects that the button switches
 * on and off.
 */
#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefLanguage.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/TimeMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/RewardPlusBtnProxy.h"
#include "game/ui/RewardPlusProxy.h"
#include "tests/support/Ads.h"
#include "tests/support/GameFixture.h"

using namespace game;
using ZarnGames::AdManager;
using ZarnGames::AdType;
using ZarnGames::RemoveADType;

namespace {

// The label's own place and the x it moves to differ clearly, so a label that failed to move, or
// to stay, is noticed.
constexpr glm::vec2 kLabelPos{34.0f, 2.0f};
constexpr float kRewardX = -12.0f;

class RewardPlusTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Data and clock are ready before any button is made, since a button lays itself out as
        // soon as it is switched on.
        RefDataMgr::LoadAllNow();
        TimeMgr::Instance().Init();
        ads = AdManager::Instance();
        ASSERT_NE(ads, nullptr);
    }
    // A rewarded-ad button as the templates make it: the ad icon, the label, the reset time when asked for, and
    // the proxy with its settings in place before it starts.
    RewardPlusBtnProxy* makeButton(bool withTime, bool withIcon = true) {
        auto* btn = scene().createObject("btnAd");
        // Built switched off, so the proxy does not start while its children and settings are
        // still missing. Switching it on at the end starts it with everything in place.
        btn->setActive(false);
        btn->add<engine::ui::RectTransform>();
        if (withIcon) child(btn, "imgAd")->add<engine::ui::Image>();
        auto* label = child(btn, "txt");
        label->get<engine::ui::RectTransform>()->anchoredPosition = kLabelPos;
        label->add<engine::ui::Text>()->text = "SPIN";
        if (withTime) child(btn, "txtTime")->add<engine::ui::Text>();
        auto* proxy = btn->add<RewardPlusBtnProxy>();
        proxy->AdType = AdType::spin;
        proxy->rewardX = kRewardX;
        btn->setActive(true);
        return proxy;
    }
    engine::SceneObject* child(engine::SceneObject* parent, const char* name) {
        auto* go = scene().createObject(name, parent);
        go->add<engine::ui::RectTransform>();
        return go;
    }
    // The day's uses of a placement, as the ad manager keeps them, and the message it sends on a change.
    static void setUses(AdType type, int n) {
        // Writes the stored count without playing an ad. The message has to come after it, because
        // the button reads the count when it hears the message.
        LocalSave::SetInt(AdManager::REWARD_PLUS_PREFIX + std::string(engine::enumName(type)), n);
        Send::SendMsg(SendType::RewadPlusCountChange);
    }
    static void tick(const std::string& countdown) {
        Send::SendMsg(SendType::RefreshRewardPlusTime, MakeArgs(countdown));
    }
    // Asks for the part's own flag and not its parents', so the layout can still be read while the
    // whole button is hidden.
    static bool shown(engine::Component* c) { return c && c->object()->selfActive(); }
    static glm::vec2 labelPos(const RewardPlusBtnProxy* p) {
        return p->txtDes->object()->get<engine::ui::RectTransform>()->anchoredPosition;
    }

    AdManager* ads = nullptr;
};

// The first four flags are the situation, the last four the layout expected from it.
struct BtnCase {
    const char* name;
    bool firstSkip;
    bool withTime;
    bool capped;
    bool plus;
    // expected
    bool icon;
    bool time;
    bool label;
    bool labelAtRewardX;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const BtnCase& c, std::ostream* os) { *os << c.name; }

class RewardPlusBtnStates : public RewardPlusTest, public testing::WithParamInterface<BtnCase> {};

// The skip outranks the cap, and the cap outranks removed ads. Capped with ads removed, the button
// shows the reset time, but the same day with a skip shows the label at its reward place. The
// label moves exactly in the rows where neither icon nor time is shown. Without a time text a
// capped button falls back to its icon.
const BtnCase kBtnCases[] = {
    {"uses left", false, true, false, false, true, false, true, false},
    {"capped shows the reset time", false, true, true, false, false, true, false, false},
    {"capped without a time text keeps the icon", false, false, true, false, true, false, true, false},
    {"capped while skipped shows the icon", true, true, true, false, true, false, true, false},
    {"capped while skipped, ads removed", true, true, true, true, false, false, true, true},
    {"ads removed centres the label", false, true, false, true, false, false, true, true},
    {"capped with ads removed shows the reset time", false, true, true, true, false, true, false, false},
};

TEST_P(RewardPlusBtnStates, LaysTheButtonOutForThePlacementsDay) {
    const BtnCase& c = GetParam();
    // The purchase and the count are in place before the button exists, so its first layout
    // already sees them. The skip comes after, since it is set on the running proxy.
    if (c.plus) ads->RemoveAds(RemoveADType::Plus);
    setUses(AdType::spin, c.capped ? AdManager::MaxRewardPlusCount : 3);
    auto* proxy = makeButton(c.withTime);
    proxy->SetSkip(c.firstSkip);
    // The countdown comes from the clock's message, so a tick is needed before the time's text can
    // be compared.
    tick("01:02:03");

    EXPECT_EQ(shown(proxy->imgAD), c.icon);
    EXPECT_EQ(shown(proxy->txtDes), c.label);
    if (proxy->txtTime) {
        EXPECT_EQ(shown(proxy->txtTime), c.time);
    }
    if (c.time) {
        EXPECT_EQ(proxy->txtTime->text, "01:02:03");
    }
    // Just x changes, and y keeps the label's own value. The place is checked in the hidden cases
    // too, where it must not have moved.
    EXPECT_EQ(labelPos(proxy), c.labelAtRewardX ? glm::vec2(kRewardX, kLabelPos.y) : kLabelPos);
}

INSTANTIATE_TEST_SUITE_P(RewardPlusBtnProxy, RewardPlusBtnStates, testing::ValuesIn(kBtnCases), [](const auto& info) {
    std::string name;
    // GoogleTest allows only letters, digits and underscores in these names, and they must be
    // unique. "uses left" becomes uses_left. The cast is needed because isalnum is undefined for
    // negative char values.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The clock fills the reset time once a second; a change of the day's count empties it until the next tick, and
// the day's reset brings the icon back at once.
TEST_F(RewardPlusTest, RewardPlusBtnProxyTheResetTimeFollowsTheClockAndTheCount) {
    setUses(AdType::spin, AdManager::MaxRewardPlusCount);
    auto* proxy = makeButton(true);
    tick("05:00:00");
    ASSERT_TRUE(shown(proxy->txtTime));
    EXPECT_EQ(proxy->txtTime->text, "05:00:00");
    tick("04:59:59");
    EXPECT_EQ(proxy->txtTime->text, "04:59:59");

    // The count is the same as before, and the message alone empties the text. The time stays
    // switched on, since the day is still used up.
    Send::SendMsg(SendType::RewadPlusCountChange);
    EXPECT_TRUE(shown(proxy->txtTime));
    EXPECT_EQ(proxy->txtTime->text, "");
    tick("04:59:58");
    EXPECT_EQ(proxy->txtTime->text, "04:59:58");

    // No message is sent by the test here: the reset itself must reach the button.
    ads->ResetRewardPlusCount();
    EXPECT_FALSE(shown(proxy->txtTime));
    EXPECT_TRUE(shown(proxy->imgAD));
    EXPECT_TRUE(shown(proxy->txtDes));
}

// Hidden, the button neither hears the count nor the clock, and forgets its skip; shown again, it lays itself
// out at once for the day as it now is.
TEST_F(RewardPlusTest, RewardPlusBtnProxyListensOnlyWhileShownAndForgetsItsSkip) {
    auto* proxy = makeButton(true);
    auto* btn = proxy->object();
    // Switching the object off is what clears the skip, so it is already gone before the button is
    // shown again.
    proxy->SetSkip(true);
    btn->setActive(false);
    EXPECT_FALSE(proxy->firstSkip);

    setUses(AdType::spin, AdManager::MaxRewardPlusCount);
    tick("02:00:00");
    // The day is used up by now, but the hidden button keeps its old layout: icon on, time off.
    EXPECT_FALSE(shown(proxy->txtTime));
    EXPECT_TRUE(shown(proxy->imgAD));

    btn->setActive(true);
    EXPECT_FALSE(shown(proxy->imgAD));
    EXPECT_TRUE(shown(proxy->txtTime));
    // On being shown the button takes the countdown from the time manager itself, with no tick
    // sent. This differs from a change of the count, which leaves the text empty until the next
    // one.
    EXPECT_EQ(proxy->txtTime->text, TimeMgr::Instance().GetNexDayIntervalDes());
}

TEST_F(RewardPlusTest, RewardPlusBtnProxyWithoutItsIconSaysSo) {
    // Without the icon child the proxy finds nothing to bind and logs the object's name as it
    // starts.
    makeButton(false, false);
    EXPECT_TRUE(logs.contains("RewardPlusBtnProxy  is null : btnAd"));
}

// Uses left today after real ads: each reward counts one, the label follows the purchase and the language.
TEST_F(RewardPlusTest, RewardPlusProxyShowsTheUsesLeftToday) {
    auto* go = scene().createObject("txtPlus");
    go->setActive(false);
    go->add<engine::ui::RectTransform>();
    auto* text = go->add<engine::ui::Text>();
    // The type is set while the object is off, as with the button, so the first text is already
    // for this placement.
    go->add<RewardPlusProxy>()->adType = AdType::spin;
    go->setActive(true);
    EXPECT_EQ(text->text, RefLanguage::GetValue("number of ads") + " 10/10");

    testing_support::startAds([this] { frames(1); });
    // The reward must be paid exactly once per ad. Three uses of ten leave 7, and the label shows
    // it without being touched by the test.
    for (int i = 0; i < 3; ++i) {
        int paid = 0;
        ads->ShowRewardAD(AdType::spin, [&paid] { ++paid; });
        testing_support::watchAd([this] { frames(1); });
        ASSERT_EQ(paid, 1) << "ad " << i;
    }
    EXPECT_EQ(text->text, RefLanguage::GetValue("number of ads") + " 7/10");

    // The purchase changes the wording and leaves the uses at 7. After it the reward needs no ad
    // to be watched, but it still costs a use, so 7 becomes 6.
    ads->RemoveAds(RemoveADType::Plus);
    EXPECT_EQ(text->text, RefLanguage::GetValue("number of free") + " 7/10");
    ads->ShowRewardAD(AdType::spin, [] {});
    EXPECT_EQ(text->text, RefLanguage::GetValue("number of free") + " 6/10");

    // The language change rewrites the label at once, keeping the same numbers.
    SettingsMgr::SetCurLang(40);  // simplified Chinese
    EXPECT_EQ(text->text, "免费次数 6/10");

    // Hidden, it waits; shown again, it is current.
    go->setActive(false);
    // The count is back to full here, yet the hidden label keeps its old 6/10 until it is switched
    // on and reads the count afresh.
    ads->ResetRewardPlusCount();
    EXPECT_EQ(text->text, "免费次数 6/10");
    go->setActive(true);
    EXPECT_EQ(text->text, "免费次数 10/10");
}

}  // namespace
