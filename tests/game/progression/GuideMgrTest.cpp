/*
 * Checks the guide's ladder of steps: which steps a coin change, a richer wallet, a floor unlock
 * or a floor upgrade opens, and in what order. The guide keeps one mark, the highest step reached,
 * and counts the steps up to it as open. Most cases come from a table and run through one
 * parameterized test, while separate tests cover a fresh game, a restart, a missing factory,
 * clearing and real play. A probe notes each refresh message together with the mark saved at that
 * moment, which shows that saving comes before sending.
 */
#include <array>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/progression/GuideMgr.h"
#include "tests/support/GameFixture.h"

namespace game {
// GoogleTest finds this through argument-dependent lookup, so it has to live in the enum's own
// namespace. In the unnamed namespace below, failures would show plain values instead of names.
void PrintTo(GuideType t, std::ostream* os) { *os << engine::enumText(t); }
}  // namespace game

namespace {

using game::GuideMgr;
using game::GuideType;
using game::Send;
using game::SendType;
using G = GuideType;

// Records every GuildRefresh with the mark the store held when it went out.
struct GuideProbe {
    struct Refresh {
        GuideType type;
        int saved;
    };
    std::vector<Refresh> refreshes;

    void OnGuildRefresh(const game::Args& a) {
        Refresh r{};
        // A failed ASSERT returns from this handler only, so a malformed message is reported and
        // never recorded.
        ASSERT_EQ(a.size(), 1u);
        ASSERT_TRUE(game::ArgAt(a, 0, r.type));
        // The store is read while the message is being delivered. Reading it after the trigger
        // would show only the final mark and miss a step that was sent before it was saved.
        r.saved = game::LocalSave::GetInt(GuideMgr::GUIDE_OPEN_ID, -1);
        refreshes.push_back(r);
    }
    void listen() { Send::RegisterMsg(SendType::GuildRefresh, game::Listener<&GuideProbe::OnGuildRefresh>(this)); }
    std::vector<GuideType> types() const {
        std::vector<GuideType> t;
        for (auto& r : refreshes) t.push_back(r.type);
        return t;
    }
};

class GuideGame : public testing_support::GameFixture {
protected:
    // The shipped tables and factories; floors 1..4 of factory 1 at the given levels; the mark as saved.
    void Start(GuideType mark, std::array<int, 4> levels) {
        // The order matters: factories are built from the tables, floors exist only after the
        // factories, and the guide reads the saved mark in its Init. The probe listens last, so
        // messages caused by this set-up are not recorded.
        game::RefDataMgr::LoadAllNow();
        game::FactoryMgr::Instance().Init();
        for (int id = 1; id <= 4; ++id) Floor(id)->SetLevel(levels[id - 1]);
        game::LocalSave::SetInt(GuideMgr::GUIDE_OPEN_ID, static_cast<int>(mark));
        GuideMgr::Instance().Init();
        probe.listen();
    }
    static game::FloorInfo* Floor(int id) {
        game::FloorInfo* floor = game::FactoryMgr::Instance().GetFloorInfoFromID(1, id);
        // ASSERT cannot be used in a function that returns a value. EXPECT at least reports the
        // missing floor's id before a caller dereferences the null.
        EXPECT_NE(floor, nullptr) << "floor " << id;
        return floor;
    }
    static int SavedMark() { return game::LocalSave::GetInt(GuideMgr::GUIDE_OPEN_ID, -1); }

    GuideProbe probe;
};

// Coin, Unlock and Upgrade send their message directly, while Gold changes the real wallet and
// relies on the message that change causes.
enum class Trigger { Coin, Gold, Unlock, Upgrade };

struct LadderCase {
    const char* name;
    GuideType start;
    std::array<int, 4> levels;  // floors 1..4 of factory 1
    Trigger trigger;
    double goldOverCost;  // Gold: the balance set, relative to floor 1's upgrade cost
    // The exact steps announced, in order; empty when the trigger must open nothing.
    std::vector<GuideType> refreshes;
    // Equals the last entry of `refreshes`, or `start` when that list is empty.
    GuideType end;
};

void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

class GuideMgrLadder : public GuideGame, public testing::WithParamInterface<LadderCase> {};

// A trigger opens the steps above the mark whose condition holds, and the mark never goes down.
// For example, floor 1 at level 3 announces Farm, FlyReward, Mission and Spin from FloorUpgrade,
// but only Spin from Mission and nothing from Tip. A trigger can also jump: floor 2 built from
// None announces Shop, Upgrade and Tip, with no message for the lower steps it passes.
const LadderCase kLadderCases[] = {
    {"coin change opens Collect", G::None, {1, 0, 0, 0}, Trigger::Coin, 0, {G::Collect}, G::Collect},
    {"coin change past Collect", G::FloorUpgrade, {1, 0, 0, 0}, Trigger::Coin, 0, {}, G::FloorUpgrade},
    {"floor 1 affordable", G::Collect, {1, 0, 0, 0}, Trigger::Gold, 0, {G::FloorUpgrade}, G::FloorUpgrade},
    {"floor 1 one coin short", G::Collect, {1, 0, 0, 0}, Trigger::Gold, -1, {}, G::Collect},
    {"floor 1 at level 25", G::Collect, {25, 0, 0, 0}, Trigger::Gold, 1e9, {}, G::Collect},
    // Coin in hand before floor 1 is built must not open the step that points at floor 1's upgrade button.
    {"coin before floor 1 is built", G::None, {0, 0, 0, 0}, Trigger::Gold, 1e9, {}, G::None},
    {"coin before floor 1 is built, after Collect", G::Collect, {0, 0, 0, 0}, Trigger::Gold, 1e9, {}, G::Collect},
    {"floor 1 level 1", G::FloorUpgrade, {1, 0, 0, 0}, Trigger::Upgrade, 0, {}, G::FloorUpgrade},
    {"floor 1 level 2",
     G::FloorUpgrade,
     {2, 0, 0, 0},
     Trigger::Upgrade,
     0,
     {G::Farm, G::FlyReward, G::Mission},
     G::Mission},
    {"floor 1 level 3",
     G::FloorUpgrade,
     {3, 0, 0, 0},
     Trigger::Upgrade,
     0,
     {G::Farm, G::FlyReward, G::Mission, G::Spin},
     G::Spin},
    {"floor 1 level 3 after Mission", G::Mission, {3, 0, 0, 0}, Trigger::Upgrade, 0, {G::Spin}, G::Spin},
    {"floor 1 level 3 after Tip", G::Tip, {3, 0, 0, 0}, Trigger::Upgrade, 0, {}, G::Tip},
    {"level ups ignore floors 2 to 4", G::Mission, {2, 1, 1, 1}, Trigger::Upgrade, 0, {}, G::Mission},
    {"floor 2 built from None", G::None, {1, 1, 0, 0}, Trigger::Unlock, 0, {G::Shop, G::Upgrade, G::Tip}, G::Tip},
    {"floor 2 built after Upgrade", G::Upgrade, {1, 1, 0, 0}, Trigger::Unlock, 0, {G::Tip}, G::Tip},
    {"floor 2 not built", G::Spin, {1, 0, 0, 0}, Trigger::Unlock, 0, {}, G::Spin},
    {"unlocks ignore floor 1", G::FloorUpgrade, {3, 0, 0, 0}, Trigger::Unlock, 0, {}, G::FloorUpgrade},
    // Tip lies above Achievenment: once floor 2 is built, floor 3 adds nothing.
    {"floor 3 built after Tip", G::Tip, {1, 1, 1, 0}, Trigger::Unlock, 0, {}, G::Tip},
    {"floor 3 alone", G::Upgrade, {1, 0, 1, 0}, Trigger::Unlock, 0, {G::Achievenment}, G::Achievenment},
    {"floor 4 built", G::Tip, {1, 1, 1, 1}, Trigger::Unlock, 0, {G::Map}, G::Map},
    {"floors 2 to 4 at once", G::None, {1, 1, 1, 1}, Trigger::Unlock, 0, {G::Shop, G::Upgrade, G::Tip, G::Map}, G::Map},
    {"top of the ladder", G::Map, {25, 1, 1, 1}, Trigger::Coin, 0, {}, G::Map},
};

TEST_P(GuideMgrLadder, StepsOnItsTrigger) {
    const LadderCase& c = GetParam();
    Start(c.start, c.levels);
    switch (c.trigger) {
    case Trigger::Coin: Send::SendMsg(SendType::FactoryCoinChange, game::MakeArgs(1)); break;
    // An offset of 0 makes the balance equal to the cost, which counts as affordable, and -1 falls
    // just short. With 1e9 money is no obstacle, so only the floor's level can hold the step back.
    case Trigger::Gold: game::CurrencyMgr::Instance().SetGold(Floor(1)->GetUpgradeCost() + c.goldOverCost); break;
    // The argument stays 2 even in the cases about floors 3 and 4, so the guide has to look at the
    // floors' levels and not at the message to find what is built.
    case Trigger::Unlock: Send::SendMsg(SendType::FloorUnlock, game::MakeArgs(2)); break;
    case Trigger::Upgrade: Send::SendMsg(SendType::FloorUpgrade, game::MakeArgs(1, 1)); break;
    }
    EXPECT_EQ(probe.types(), c.refreshes);
    for (auto& r : probe.refreshes) EXPECT_EQ(r.saved, static_cast<int>(r.type));  // saved before it is sent
    // The mark in memory and the one in the store are checked separately, since a step that
    // updates only one of them would be lost or come back after a restart.
    EXPECT_EQ(GuideMgr::Instance().GuideID(), c.end);
    EXPECT_EQ(SavedMark(), static_cast<int>(c.end));
}

// Test names may hold only letters, digits and underscores, so "floor 1 level 2" becomes
// floor_1_level_2. Case names must stay unique after this replacement, or GoogleTest rejects the
// suite.
INSTANTIATE_TEST_SUITE_P(GuideMgr, GuideMgrLadder, testing::ValuesIn(kLadderCases), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(GuideGame, GuideMgrAFreshGameOpensNothing) {
    // Start is not used here because it writes the mark, and this test needs a store without that
    // key. Init must leave it absent.
    game::RefDataMgr::LoadAllNow();
    game::FactoryMgr::Instance().Init();
    GuideMgr::Instance().Init();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), G::None);
    EXPECT_TRUE(GuideMgr::Instance().IsGuideOpen(G::None));
    for (auto t : {G::Collect, G::FlyReward, G::Tip, G::Map}) EXPECT_FALSE(GuideMgr::Instance().IsGuideOpen(t));
    EXPECT_FALSE(game::LocalSave::HasKey(GuideMgr::GUIDE_OPEN_ID));
}

TEST_F(GuideGame, GuideMgrReachingAStepOpensEveryEarlierOne) {
    Start(G::None, {1, 1, 0, 0});
    Send::SendMsg(SendType::FloorUnlock, game::MakeArgs(2));
    ASSERT_EQ(GuideMgr::Instance().GuideID(), G::Tip);
    // The loop relies on the steps being numbered from 0 up to Map in ladder order. Steps that
    // were jumped over, such as Collect, must read as open too.
    for (int t = 0; t <= static_cast<int>(G::Map); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(GuideMgr::Instance().IsGuideOpen(static_cast<GuideType>(t)), t <= static_cast<int>(G::Tip));
    }
}

TEST_F(GuideGame, GuideMgrTheMarkSurvivesARestart) {
    Start(G::None, {3, 0, 0, 0});
    Send::SendMsg(SendType::FloorUpgrade, game::MakeArgs(1, 1));
    ASSERT_EQ(GuideMgr::Instance().GuideID(), G::Spin);

    // The old context is destroyed before the new one is built; the assignment alone would have
    // both alive for a moment. The saved values outlast it, and calling Start again would
    // overwrite the mark under test.
    ctx.reset();
    ctx = std::make_unique<game::GameContext>();
    game::RefDataMgr::LoadAllNow();
    game::FactoryMgr::Instance().Init();
    GuideMgr::Instance().Init();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), G::Spin);
    EXPECT_TRUE(GuideMgr::Instance().IsGuideOpen(G::Mission));
    EXPECT_FALSE(GuideMgr::Instance().IsGuideOpen(G::Shop));
}

TEST_F(GuideGame, GuideMgrWithoutFactoryOneDoesNothing) {
    // No tables: the factory manager knows no factory 1.
    GuideMgr::Instance().Init();
    probe.listen();
    // A coin change opens Collect from None without looking at any floor's level, so even this
    // simplest step must first check that factory 1 exists.
    Send::SendMsg(SendType::FactoryCoinChange, game::MakeArgs(1));
    game::CurrencyMgr::Instance().SetGold(1e9);
    Send::SendMsg(SendType::FloorUnlock, game::MakeArgs(2));
    Send::SendMsg(SendType::FloorUpgrade, game::MakeArgs(1, 1));
    EXPECT_TRUE(probe.refreshes.empty());
    EXPECT_EQ(GuideMgr::Instance().GuideID(), G::None);
}

TEST_F(GuideGame, GuideMgrClearStopsListening) {
    // In this state each trigger would find a step to open: Collect for the coin, steps up to Map
    // for the unlock, up to Spin for the upgrade. Silence therefore means the guide no longer
    // listens.
    Start(G::None, {3, 1, 1, 1});
    GuideMgr::Instance().Clear();
    Send::SendMsg(SendType::FactoryCoinChange, game::MakeArgs(1));
    Send::SendMsg(SendType::FloorUnlock, game::MakeArgs(2));
    Send::SendMsg(SendType::FloorUpgrade, game::MakeArgs(1, 1));
    game::CurrencyMgr::Instance().SetGold(1e9);
    EXPECT_TRUE(probe.refreshes.empty());
    EXPECT_EQ(GuideMgr::Instance().GuideID(), G::None);
}

// The ladder as a new player climbs it: collect, afford, level floor 1 to 3, build floor 2, keep levelling.
TEST_F(GuideGame, GuideMgrClimbsTheLadderThroughPlay) {
    Start(G::None, {0, 0, 0, 0});
    game::FactoryInfo* factory = game::FactoryMgr::Instance().GetFacotryInfoFromID(1);
    ASSERT_NE(factory, nullptr);
    factory->SetCoin(10.0);
    EXPECT_EQ(probe.types(), (std::vector<GuideType>{G::Collect}));

    // A full wallet while floor 1 is still locked opens nothing more; the first coin after it is built does.
    game::CurrencyMgr::Instance().SetGold(1e12);
    ASSERT_TRUE(Floor(1)->TryUnlock(true, false));
    ASSERT_EQ(Floor(1)->Level(), 1);
    EXPECT_EQ(probe.types(), (std::vector<GuideType>{G::Collect}));
    // Building the floor did not open FloorUpgrade by itself; the guide tests affordability when
    // the wallet changes, so one more coin is enough.
    game::CurrencyMgr::Instance().AddCoin(1.0);
    EXPECT_EQ(probe.types(), (std::vector<GuideType>{G::Collect, G::FloorUpgrade}));

    // Level 2 opens Farm, FlyReward and Mission, and level 3 adds Spin.
    ASSERT_TRUE(Floor(1)->TryUpgrade());  // level 2
    ASSERT_TRUE(Floor(1)->TryUpgrade());  // level 3
    EXPECT_EQ(GuideMgr::Instance().GuideID(), G::Spin);
    // Assignment empties the list but keeps the probe's address, which is what the listener holds.
    // From here only the steps caused by floor 2 are collected.
    probe = {};
    probe.listen();

    ASSERT_TRUE(Floor(2)->TryUnlock(true, false));
    ASSERT_GT(Floor(2)->Level(), 0);
    EXPECT_EQ(probe.types(), (std::vector<GuideType>{G::Shop, G::Upgrade, G::Tip}));

    ASSERT_TRUE(Floor(1)->TryUpgrade());
    // Level 4 meets the conditions of the level steps again, but they lie below Tip, so the three
    // entries from floor 2 stay the only ones.
    EXPECT_EQ(probe.types().size(), 3u);
    EXPECT_EQ(SavedMark(), static_cast<int>(G::Tip));
}

}  // namespace
