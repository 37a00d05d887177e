// The game context's teardown: reverse order of creation, and no singleton built again while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameContext.h"
#include "game/core/Singleton.h"

namespace {

using game::GameContext;
using game::Singleton;

std::vector<std::string>* g_trail = nullptr;

struct First : Singleton<First> {
    bool alive = true;
    ~First() override {
        alive = false;
        g_trail->push_back("First");
    }
};

// Created after First; its destructor still finds First alive.
struct Second : Singleton<Second> {
    Second() { First::Instance(); }
    ~Second() override { g_trail->push_back(First::Instance().alive ? "Second saw First" : "Second saw a dead First"); }
};

// Its destructor asks for a singleton that was never built.
struct Careless : Singleton<Careless> {
    ~Careless() override { Second::Instance(); }
};

TEST(GameContextTeardown, ReverseOrderOfCreationAndEarlierSingletonsStillAlive) {
    std::vector<std::string> trail;
    g_trail = &trail;
    {
        GameContext ctx;
        Second::Instance();  // builds First on the way
    }
    g_trail = nullptr;
    EXPECT_EQ(trail, (std::vector<std::string>{"Second saw First", "First"}));
    EXPECT_EQ(GameContext::currentOrNull(), nullptr);
}

TEST(GameContextTeardownDeathTest, ASingletonAskedForDuringTeardownIsNeverBuiltAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GameContext ctx;
            Careless::Instance();
        },
        "the singleton .*Second was asked for while the game context shuts down");
}

}  // namespace
