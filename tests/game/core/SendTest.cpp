/*
 * Checks who hears a sent message, in what order and with which arguments. Listeners append their
 * names to one shared list, reached through a global pointer that the fixture sets before a test
 * body and clears after it. The dispatch tests register callbacks under a SendType, send, and
 * compare that list with the expected calls; a listener's `react` function lets a case change
 * registrations or destroy a listener while a dispatch is running. The last tests cover reading
 * arguments back and the numbering of message types.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/core/Send.h"
#include "support/GameFixture.h"

using namespace game;

namespace {

// Listeners are plain locals with no link to the fixture, so they find the current test's list
// here. It is null outside a test, so a message may reach a listener only between SetUp and
// TearDown.
std::vector<std::string>* g_calls = nullptr;

// A listener object whose behaviour on hearing a message is set per case.
struct Listener : engine::Tracked {
    std::string name;
    std::function<void(const Args&)> react;
    explicit Listener(std::string n) : name(std::move(n)) {}
    // The name is recorded before `react` runs, so a nested send shows up after its trigger:
    // "first", then "nested".
    void On(const Args& a) {
        g_calls->push_back(name);
        if (react) react(a);
    }
    void Other(const Args&) { g_calls->push_back(name + ".other"); }
    // Builds a new callback on every call; unregistering with cb() works because callbacks compare
    // equal by target and method. The game:: prefix is needed because the plain name means this
    // struct.
    BroadcastCallBack cb() { return game::Listener<&Listener::On>(this); }
};

class SendTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        g_calls = nullptr;
        GameFixture::TearDown();
    }
    std::vector<std::string> calls;
};

TEST_F(SendTest, RegistrationIsIdempotentAndOrderIsRegistrationOrder) {
    Listener a("a"), b("b");
    Send::RegisterMsg(SendType::GoldChange, a.cb());
    Send::RegisterMsg(SendType::GoldChange, b.cb());
    Send::RegisterMsg(SendType::GoldChange, game::Listener<&Listener::On>(&a));  // built again: equal, ignored
    Send::SendMsg(SendType::GoldChange, MakeArgs(1.0, 2.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // One unregister removes it; registering again moves it to the end.
    Send::UnregisterMsg(SendType::GoldChange, a.cb());
    Send::RegisterMsg(SendType::GoldChange, a.cb());
    calls.clear();
    Send::SendMsg(SendType::GoldChange, MakeArgs(1.0, 2.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

    // Same object, another method: a different listener.
    Send::RegisterMsg(SendType::GoldChange, game::Listener<&Listener::Other>(&a));
    calls.clear();
    Send::SendMsg(SendType::GoldChange, MakeArgs(1.0, 2.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "a.other"}));
}

TEST_F(SendTest, ReentrancyFollowsTheSnapshot) {
    Listener first("first"), second("second"), late("late"), nested("nested");
    struct Case {
        const char* name;
        std::function<void()> react;  // what "first" does while the dispatch runs
        std::vector<std::string> expected;
    };
    // The set of listeners is fixed when a send starts: removing "second" from inside "first"
    // still gives first, second, and adding "late" gives no third entry.
    std::vector<Case> cases = {
        {"unregister a later listener: it still runs this time",
         [&] { Send::UnregisterMsg(SendType::FactoryChange, second.cb()); },
         {"first", "second"}},
        {"register during dispatch: heard only by the next send",
         [&] { Send::RegisterMsg(SendType::FactoryChange, late.cb()); },
         {"first", "second"}},
        {"nested send completes before the next listener",
         [&] { Send::SendMsg(SendType::FloorUnlock, MakeArgs(3)); },
         {"first", "nested", "second"}},
    };
    // `fresh` dies at the end of each pass, so "late", registered in the second case, is not heard
    // in the third.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = std::make_unique<GameContext>();  // an empty bus per case
        Send::RegisterMsg(SendType::FactoryChange, first.cb());
        Send::RegisterMsg(SendType::FactoryChange, second.cb());
        Send::RegisterMsg(SendType::FloorUnlock, nested.cb());
        first.react = [&](const Args&) { c.react(); };
        calls.clear();
        Send::SendMsg(SendType::FactoryChange);
        EXPECT_EQ(calls, c.expected);
        first.react = nullptr;
    }
    // The registration made during the dispatch of the second case is heard by the following send.
    auto fresh = std::make_unique<GameContext>();
    Send::RegisterMsg(SendType::FactoryChange, first.cb());
    // The first send only lets "first" add "late". The reaction and the list are then cleared, so
    // the second send shows just who is registered.
    first.react = [&](const Args&) { Send::RegisterMsg(SendType::FactoryChange, late.cb()); };
    Send::SendMsg(SendType::FactoryChange);
    first.react = nullptr;
    calls.clear();
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// "a" is registered first, so its reaction runs while "b" and "c" still wait in the same dispatch.
// A listener's target must also exist when its turn comes, which leaves a, c.
TEST_F(SendTest, ListenerWhoseTargetWasDestroyedIsSkipped) {
    Listener a("a");
    auto b = std::make_unique<Listener>("b");
    Listener c("c");
    Send::RegisterMsg(SendType::SaveGame, a.cb());
    Send::RegisterMsg(SendType::SaveGame, b->cb());
    Send::RegisterMsg(SendType::SaveGame, c.cb());
    a.react = [&](const Args&) {
        b.reset();                                        // destroyed mid-dispatch: skipped
        Send::UnregisterMsg(SendType::SaveGame, c.cb());  // merely unregistered: still called
    };
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SendTest, NothingHappensForUnknownOrEmptyKinds) {
    Listener a("a");
    Send::SendMsg(SendType::ShowRate);  // never had a listener
    Send::RegisterMsg(SendType::ShowRate, a.cb());
    Send::UnregisterMsg(SendType::ShowRate, a.cb());
    Send::UnregisterMsg(SendType::ShowRate, a.cb());  // not registered: nothing
    Send::UnregisterMsg(SendType::NewWorld, a.cb());
    Send::SendMsg(SendType::ShowRate);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SendTest, TypedArgumentsAreCheckedAndAMismatchEndsOnlyThatListener) {
    Listener reader("reader"), next("next");
    double change = 0, balance = 0;
    int missing = 0;
    // Starts true so that the final false can only come from the reader's own call.
    bool readMissing = true;
    reader.react = [&](const Args& a) {
        EXPECT_TRUE(ArgAt(a, 0, change));
        EXPECT_TRUE(ArgAt(a, 1, balance));
        float wrongType = 0;
        EXPECT_FALSE(ArgAt(a, 0, wrongType));  // a double does not read as float
        readMissing = ArgAt(a, 2, missing);
    };
    Send::RegisterMsg(SendType::GoldChange, reader.cb());
    Send::RegisterMsg(SendType::GoldChange, next.cb());
    // Two arguments fill positions 0 and 1, so position 2 fails as absent and position 0 fails as
    // a float. Each failed read returns false and logs the message name with the position.
    Send::SendMsg(SendType::GoldChange, MakeArgs(2.5, 2.0));
    EXPECT_EQ(change, 2.5);
    EXPECT_EQ(balance, 2.0);
    EXPECT_FALSE(readMissing);
    EXPECT_TRUE(logs.contains("error GoldChange arg 2"));
    EXPECT_TRUE(logs.contains("error GoldChange arg 0"));
    EXPECT_EQ(calls, (std::vector<std::string>{"reader", "next"}));
}

TEST_F(SendTest, EnumsTravelAsIntsAndObjectsByReference) {
    enum class Kind { A = 3, B = 7 };
    struct Floor {
        int id = 12;
    } floor;
    // Kind::B reads back both as Kind and as the int 7. The pointer still leads to the local
    // `floor`, so f->id is 12.
    Args a = MakeArgs(Kind::B, &floor, std::string("key"), 5L);
    Kind k{};
    int asInt = 0;
    Floor* f = nullptr;
    std::string s;
    int64_t l = 0;
    EXPECT_TRUE(ArgAt(a, 0, k));
    EXPECT_TRUE(ArgAt(a, 0, asInt));
    EXPECT_TRUE(ArgAt(a, 1, f));
    EXPECT_TRUE(ArgAt(a, 2, s));
    EXPECT_TRUE(ArgAt(a, 3, l));
    int notLong = 0;
    EXPECT_FALSE(ArgAt(a, 3, notLong));  // a long does not read as int
    EXPECT_EQ(k, Kind::B);
    EXPECT_EQ(asInt, 7);
    EXPECT_EQ(f->id, 12);
}

TEST_F(SendTest, CatalogueNumbersAndNames) {
    struct Case {
        SendType type;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {SendType::TimeUpdate, 1, "TimeUpdate"},       {SendType::GoldChange, 6, "GoldChange"},
        {SendType::SaveGame, 44, "SaveGame"},          {SendType::LangChange, 67, "LangChange"},
        {SendType::RefreshDaily, 132, "RefreshDaily"}, {SendType::ShowUpgradeEffect, 192, "ShowUpgradeEffect"}};
    for (auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_EQ(SendTypeName(c.type), c.name);
    }
    auto members = engine::enumMembers<SendType>();
    ASSERT_EQ(members.size(), 192u);
    // Values must run without gaps in list order: index 0 holds 1 and index 191 holds 192.
    for (size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i].value, static_cast<int>(i) + 1);
}

}  // namespace
