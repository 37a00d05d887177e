/*
 * Checks the wallet: its balances in memory, the text it saves, the messages it sends and the
 * sound it plays. The table-driven CurrencyOps puts saved text in the store, lets Init() read it,
 * runs one operation and compares all of these with a WalletCase. WalletListener copies the stored
 * text at the moment a message arrives, which shows that the save comes before the message. The
 * CurrencyTest cases cover reading the saved text, a restart on the same store, and number
 * parsing.
 */
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefEnums.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/DoubleParse.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/ResetWorldMgr.h"
#include "tests/game/core/TempSoundAssets.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MissionProbe.h"

namespace {

using game::CurrencyMgr;
using game::MissionType;

// Records the wallet's messages together with what the store held when each one went out.
struct WalletListener : testing_support::MissionProbe {
    struct GoldChange {
        double delta;
        double balance;
        std::string saved;
    };
    std::vector<GoldChange> gold;
    std::vector<std::string> diamond;  // the saved text at each DiamondChange

    // The message carries the change first and the new balance second. A failed ASSERT returns
    // before the push, so a malformed message also shows up as a missing entry in the caller's
    // count.
    void OnGoldChange(const game::Args& a) {
        GoldChange g{};
        ASSERT_EQ(a.size(), 2u);
        ASSERT_TRUE(game::ArgAt(a, 0, g.delta));
        ASSERT_TRUE(game::ArgAt(a, 1, g.balance));
        g.saved = game::LocalSave::GetString(CurrencyMgr::GOLD, "<none>");
        gold.push_back(g);
    }
    // Unlike GoldChange this message has no arguments, so the saved text is the only thing worth
    // recording.
    void OnDiamondChange(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        diamond.push_back(game::LocalSave::GetString(CurrencyMgr::DIAMOND_KEY, "<none>"));
    }
    // Called by the tests and not by the constructor, because the moment matters: after Init()
    // only the operation's messages are recorded, before it Init() itself is watched too.
    void listen() {
        using game::Send;
        using game::SendType;
        Send::RegisterMsg(SendType::GoldChange, game::Listener<&WalletListener::OnGoldChange>(this));
        Send::RegisterMsg(SendType::DiamondChange, game::Listener<&WalletListener::OnDiamondChange>(this));
        listenMissions();
    }
};

// The order of the bases matters. TempSoundAssets must be built before GameFixture, because
// soundRoot() is called on it to make the fixture's argument. Bases are built in the order listed
// here, whatever the order in the initialiser list.
class WalletGame : protected testing_support::TempSoundAssets, public testing_support::GameFixture {
protected:
    WalletGame() : TempSoundAssets({"AddDiamond"}), GameFixture(soundRoot()) {}

    // Counts by clip name over all plays recorded so far, so other sounds do not disturb the
    // result.
    int diamondSounds() const {
        int n = 0;
        for (auto& p : eng->audio().plays())
            if (p.clip == "AddDiamond") ++n;
        return n;
    }

    WalletListener bus;
};

// Add and Minus are not mirror images. A negative MinusCoin raises the gold and reports the
// absolute amount as Spend, while a negative AddCoin lowers it and reports a negative Earn. Gold
// stops at zero, diamonds may go below it, and only a positive AddDiamond plays the sound.
enum class Op { AddCoin, MinusCoin, AddDiamond, MinusDiamond, SetGold, SetDiamond };

// One row of the table: the start state, the operation, then what is expected afterwards. The rows
// are filled by position, so adding or moving a field means changing each of them.
struct WalletCase {
    const char* name;
    const char* goldSaved;
    const char* diamondSaved;
    bool resetting;
    Op op;
    double value;
    double gold;
    std::optional<std::string> goldText;  // nullopt: not written
    // Pairs of change and new balance. A row with an entry here needs goldText as well, because
    // the check of the saved text dereferences it.
    std::vector<std::pair<double, double>> goldChanges;
    std::vector<std::pair<MissionType, double>> missions;
    double diamond;
    // Also decides the message count: with a text exactly one DiamondChange is expected, with
    // nullopt none.
    std::optional<std::string> diamondText;
    int diamondSounds;
};
// Found by the test framework when it prints a parameter, so a failure shows the case name and not
// the raw bytes of the struct.
void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.name; }

class CurrencyOps : public WalletGame, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(CurrencyOps, BalanceStoreAndMessages) {
    const WalletCase& c = GetParam();
    // The start balance goes in as saved text and is read by Init(), which also allows unrounded
    // starts such as "10.4".
    prefs().setString(CurrencyMgr::GOLD, c.goldSaved);
    prefs().setString(CurrencyMgr::DIAMOND_KEY, c.diamondSaved);
    auto& w = CurrencyMgr::Instance();
    w.Init();
    // Cleared so that a write by the operation shows.
    prefs().deleteKey(CurrencyMgr::GOLD);
    prefs().deleteKey(CurrencyMgr::DIAMOND_KEY);
    // Set after Init() and before the operation, so only the operation runs under the reset flag.
    game::ResetWorldMgr::Instance().IsReset = c.resetting;
    bus.listen();

    switch (c.op) {
    case Op::AddCoin: w.AddCoin(c.value); break;
    case Op::MinusCoin: w.MinusCoin(c.value); break;
    case Op::AddDiamond: w.AddDiamond(c.value); break;
    case Op::MinusDiamond: w.MinusDiamond(c.value); break;
    case Op::SetGold: w.SetGold(c.value); break;
    case Op::SetDiamond: w.SetDiamond(c.value); break;
    }

    EXPECT_DOUBLE_EQ(w.Gold(), c.gold);
    EXPECT_DOUBLE_EQ(w.Diamond(), c.diamond);
    if (c.goldText) {
        EXPECT_EQ(prefs().getString(CurrencyMgr::GOLD, "<none>"), *c.goldText);
    } else {
        EXPECT_FALSE(prefs().hasKey(CurrencyMgr::GOLD));
    }
    if (c.diamondText) {
        EXPECT_EQ(prefs().getString(CurrencyMgr::DIAMOND_KEY, "<none>"), *c.diamondText);
    } else {
        EXPECT_FALSE(prefs().hasKey(CurrencyMgr::DIAMOND_KEY));
    }

    // ASSERT on the sizes, since the loop indexes both lists with the same counter.
    ASSERT_EQ(bus.gold.size(), c.goldChanges.size());
    for (size_t i = 0; i < bus.gold.size(); ++i) {
        EXPECT_DOUBLE_EQ(bus.gold[i].delta, c.goldChanges[i].first);
        EXPECT_DOUBLE_EQ(bus.gold[i].balance, c.goldChanges[i].second);
        EXPECT_EQ(bus.gold[i].saved, *c.goldText) << "saved before the message";
    }
    ASSERT_EQ(bus.missions.size(), c.missions.size());
    for (size_t i = 0; i < bus.missions.size(); ++i) {
        EXPECT_EQ(bus.missions[i].type, c.missions[i].first);
        EXPECT_DOUBLE_EQ(bus.missions[i].value, c.missions[i].second);
        EXPECT_EQ(bus.missions[i].id, 0);
    }
    ASSERT_EQ(bus.diamond.size(), c.diamondText ? 1u : 0u);
    if (c.diamondText) {
        EXPECT_EQ(bus.diamond[0], *c.diamondText) << "saved before the message";
    }
    EXPECT_EQ(diamondSounds(), c.diamondSounds);
}

// Short names to keep the rows below readable.
const auto E = MissionType::Earn;
const auto S = MissionType::Spend;

// The gold delta is taken after the clamp at zero but before rounding. AddCoin(2.5) on 0 reports
// 2.5 with a balance of 2, SetGold(12) on 10.4 reports 1.6, and MinusCoin(50) on 30 reports -30.
// The mission gets the amount asked for, so that last case still reports 50 spent. Diamonds are
// saved from the rounded value: 2.5 gives 2 and "2", and -7.5 gives -8. The function at the end
// turns each name into part of the test name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Currency, CurrencyOps,
    ::testing::Values(
        // Memory rounds half to even, the saved text rounds half away from zero.
        WalletCase{"AddCoinHalfFromZero", "0", "0", false, Op::AddCoin, 2.5, 2, "3", {{2.5, 2}}, {{E, 2.5}}, 0, {}, 0},
        WalletCase{"AddCoinHalfToEvenUp", "0", "0", false, Op::AddCoin, 3.5, 4, "4", {{3.5, 4}}, {{E, 3.5}}, 0, {}, 0},
        WalletCase{"MinusCoinBelowZero", "30", "0", false, Op::MinusCoin, 50, 0, "0", {{-30, 0}}, {{S, 50}}, 0, {}, 0},
        WalletCase{"MinusCoinZeroDoesNothing", "30", "0", false, Op::MinusCoin, 0, 30, {}, {}, {}, 0, {}, 0},
        WalletCase{"MinusCoinNegativeReportsAbsolute",
                   "30",
                   "0",
                   false,
                   Op::MinusCoin,
                   -5,
                   35,
                   "35",
                   {{5, 35}},
                   {{S, 5}},
                   0,
                   {},
                   0},
        WalletCase{"AddCoinNegativeReportsNegativeEarn",
                   "10",
                   "0",
                   false,
                   Op::AddCoin,
                   -3,
                   7,
                   "7",
                   {{-3, 7}},
                   {{E, -3}},
                   0,
                   {},
                   0},
        WalletCase{"AddCoinNegativeClampsAtZero",
                   "10",
                   "0",
                   false,
                   Op::AddCoin,
                   -30,
                   0,
                   "0",
                   {{-10, 0}},
                   {{E, -30}},
                   0,
                   {},
                   0},
        WalletCase{
            "AddCoinZeroSavesButReportsNoEarn", "10", "0", false, Op::AddCoin, 0, 10, "10", {{0, 10}}, {}, 0, {}, 0},
        WalletCase{"AddCoinDuringResetIgnored", "10", "0", true, Op::AddCoin, 100, 10, {}, {}, {}, 0, {}, 0},
        // The reset itself still empties the wallet through the setter.
        WalletCase{"SetGoldDuringReset", "10", "0", true, Op::SetGold, 0, 0, "0", {{-10, 0}}, {}, 0, {}, 0},
        WalletCase{"SetGoldDeltaFromUnroundedPrevious",
                   "10.4",
                   "0",
                   false,
                   Op::SetGold,
                   12,
                   12,
                   "12",
                   {{1.6, 12}},
                   {},
                   0,
                   {},
                   0},
        WalletCase{"AddDiamondZeroNoSoundButSaves", "0", "3", false, Op::AddDiamond, 0, 0, {}, {}, {}, 3, "3", 0},
        WalletCase{"AddDiamondNegativeIsPayment", "0", "3", false, Op::AddDiamond, -5, 0, {}, {}, {}, -2, "-2", 0},
        WalletCase{"AddDiamondPlaysSound", "0", "3", false, Op::AddDiamond, 5, 0, {}, {}, {}, 8, "8", 1},
        WalletCase{"AddDiamondHalfRoundsToEvenAndSavesRounded",
                   "0",
                   "0",
                   false,
                   Op::AddDiamond,
                   2.5,
                   0,
                   {},
                   {},
                   {},
                   2,
                   "2",
                   1},
        WalletCase{"MinusDiamondGoesNegative", "0", "3", false, Op::MinusDiamond, 5, 0, {}, {}, {}, -2, "-2", 0},
        WalletCase{"DiamondNotAffectedByReset", "0", "3", true, Op::AddDiamond, 1, 0, {}, {}, {}, 4, "4", 1},
        WalletCase{"SetDiamondNegative", "0", "3", false, Op::SetDiamond, -7.5, 0, {}, {}, {}, -8, "-8", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Same setup as CurrencyOps but without a parameter, for tests that do not fit the table.
class CurrencyTest : public WalletGame {};

TEST_F(CurrencyTest, InitReadsSavedTextWithoutMessages) {
    struct Row {
        const char* gold;
        const char* diamond;
        double goldValue;
        double diamondValue;
        const char* log;  // null: no log
    } rows[] = {
        {"123", "45", 123, 45, nullptr},
        {"12.7", "1e3", 12.7, 1000, nullptr},  // read as written; rounding happens on the next change
        {"abc", "7", 0, 7, "saved \"Gold\" holds \"abc\", not a number; using 0"},
        {"", "7", 0, 7, "saved \"Gold\" holds \"\", not a number; using 0"},
        {"9", "x1", 9, 0, "saved \"Diamond\" holds \"x1\", not a number; using 0"},
        {"99999999999999999999", "0", 1e20, 0, nullptr},
    };
    // Listening starts before the first Init(), so a message sent while loading would be recorded
    // and fail the checks at the end.
    bus.listen();
    // Init() runs again on the same wallet for each row and must replace both balances. Text that
    // is not a number gives 0 and one error line, and leaves the other balance alone: "abc" with
    // "7" gives 0 and 7.
    for (auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "gold '" << r.gold << "' diamond '" << r.diamond << "'");
        logs.clear();
        prefs().setString(CurrencyMgr::GOLD, r.gold);
        prefs().setString(CurrencyMgr::DIAMOND_KEY, r.diamond);
        CurrencyMgr::Instance().Init();
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), r.goldValue);
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), r.diamondValue);
        if (r.log) {
            EXPECT_TRUE(logs.contains(engine::LogLevel::Error, r.log));
            EXPECT_EQ(logs.lines().size(), 1u);
        } else {
            EXPECT_TRUE(logs.lines().empty());
        }
    }
    EXPECT_TRUE(bus.gold.empty());
    EXPECT_TRUE(bus.diamond.empty());
    EXPECT_TRUE(bus.missions.empty());
}

// A key that is absent is normal and logs nothing, unlike a saved empty text, which is reported as
// not a number. Init() also must not write a gold balance of its own.
TEST_F(CurrencyTest, FreshInstallStartsEmpty) {
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_FALSE(prefs().hasKey(CurrencyMgr::GOLD));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(CurrencyTest, BalanceSurvivesARestartThroughTheStore) {
    auto& w = CurrencyMgr::Instance();
    w.Init();
    // 1234.4 is saved as "1234", so the fraction is gone after the restart.
    w.AddCoin(1234.4);
    w.AddDiamond(12);
    // A new run of the game on the same store.
    ctx.reset();
    // The old context is destroyed before the new one is made, so the two never overlap. From here
    // on Instance() is asked again; w was taken from the old run.
    ctx = std::make_unique<game::GameContext>();
    CurrencyMgr::Instance().Init();
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1234);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 12);
}

TEST_F(CurrencyTest, ParseFailureLogsExactText) {
    // Starts at 5 to show that a failed parse sets the value to 0 and does not leave it alone. The
    // whole text has to be a number: "12abc" is refused, not read as 12.
    double v = 5;
    EXPECT_FALSE(game::TryDoubleParse("12abc", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(logs.contains("12abc Error:Input string was not in a correct format."));
    EXPECT_TRUE(game::TryDoubleParse("-7.25", v));
    EXPECT_EQ(v, -7.25);
}

}  // namespace
