#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace {

using engine::Random;

// Pinned so that any change to the generator, the seeding or the mappings shows up here: saved games and
// scenario scripts replay the same draws only while these hold.
TEST(RandomGolden, FirstDrawsForSeed42) {
    Random r(42);
    const std::vector<uint32_t> expected = {0xD11DD51Fu, 0xA9B04C45u, 0xB5D97AA9u,
                                            0xA9EAB6CEu, 0xF63FD201u, 0x9D8FEFEBu};
    for (uint32_t want : expected) EXPECT_EQ(r.next(), want);
}

TEST(RandomGolden, MappingsForSeed42) {
    {
        Random r(42);
        for (int want : {7, 5, 9, 6, 5, 9}) EXPECT_EQ(r.range(0, 10), want);
    }
    {
        // The widest span, 2^32 - 1, must not overflow: a + next() % (b - a) in 64-bit.
        Random r(42);
        for (int want : {1360909599, 699419717, 903445161}) EXPECT_EQ(r.range(INT_MIN, INT_MAX), want);
    }
    {
        Random r(42);
        for (float want : {0.8168614506721497f, 0.6628463268280029f, 0.7103497385978699f}) EXPECT_EQ(r.value(), want);
    }
    {
        Random r(42);
        for (float want : {2.0843071937561035f, 1.3142317533493042f, 1.5517486333847046f})
            EXPECT_EQ(r.range(-2.0f, 3.0f), want);
    }
}

// Folds the bit patterns of many float draws: float rounding hides most changes to the mapping (dividing by
// 2^32 instead of 2^32 - 1 alters only about one draw in a hundred), so a long run is pinned, not a few values.
uint64_t foldFloats(const std::function<float()>& draw, int n) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int i = 0; i < n; ++i) h = (h ^ std::bit_cast<uint32_t>(draw())) * 0x100000001B3ull;
    return h;
}

TEST(RandomGolden, LongFloatRunsForSeed2024) {
    Random a(2024);
    EXPECT_EQ(foldFloats([&] { return a.value(); }, 4096), 0x0DF9BFCDAC11DEDDull);
    Random b(2024);
    EXPECT_EQ(foldFloats([&] { return b.range(-2.0f, 3.0f); }, 4096), 0x02171BBDEC8A86A4ull);
}

TEST(RandomSeeding, SameSeedSameSequenceAndReseedResetsEverything) {
    Random a(1234);
    Random b(1234);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), b.next()) << "draw " << i;

    // Reseeding must reset the stream as well as the state: a generator that has drawn from seed 7 and is
    // reseeded with 42 matches a fresh one seeded with 42.
    Random used(7);
    for (int i = 0; i < 37; ++i) used.range(0, 100);
    used.seed(42);
    Random fresh(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(used.next(), fresh.next()) << "draw " << i;
}

TEST(RandomSeeding, NearbySeedsGiveUnrelatedSequences) {
    std::set<uint32_t> firsts;
    for (uint64_t s = 0; s < 64; ++s) firsts.insert(Random(s).next());
    EXPECT_EQ(firsts.size(), 64u);
}

struct IntRangeCase {
    int a;
    int b;
};

TEST(RandomIntRange, StaysInHalfOpenRangeAndCoversSmallRanges) {
    const IntRangeCase cases[] = {
        {0, 10}, {-5, 5}, {7, 8}, {-3, -1}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX}};
    for (const auto& c : cases) {
        Random r(99);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
            seen.insert(v);
        }
        const int64_t span = static_cast<int64_t>(c.b) - c.a;
        if (span <= 20) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), span) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomIntRange, EmptyRangeReturnsLowEndAndStillTakesOneDraw) {
    const IntRangeCase cases[] = {{5, 5}, {5, 3}, {0, 0}, {INT_MAX, INT_MIN}};
    for (const auto& c : cases) {
        Random r(42);
        EXPECT_EQ(r.range(c.a, c.b), c.a);
        // Callers count draws between a reseed and its use, so an empty range consumes its draw.
        Random ref(42);
        ref.next();
        EXPECT_EQ(r.next(), ref.next()) << c.a << ".." << c.b;
    }
}

TEST(RandomFloatRange, StaysInClosedRange) {
    struct Case {
        float a;
        float b;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-2.0f, 3.0f}, {1.0f, -1.0f}, {0.1f, 0.1000001f}, {-FLT_MAX, FLT_MAX}};
    for (const auto& c : cases) {
        Random r(5);
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        for (int i = 0; i < 20000; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
        }
    }
    Random r(5);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.range(5.0f, 5.0f), 5.0f);
    for (int i = 0; i < 20000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// These seeds were found by searching for a first draw of 0 and of 0xFFFFFFFF; they pin that both ends of
// the float range are actually produced (u = next() / (2^32 - 1) reaches exactly 0 and 1).
constexpr uint64_t kSeedFirstDrawZero = 1989376326u;
constexpr uint64_t kSeedFirstDrawMax = 11188605607u;

TEST(RandomFloatRange, BothEndsAreReachable) {
    ASSERT_EQ(Random(kSeedFirstDrawZero).next(), 0u);
    ASSERT_EQ(Random(kSeedFirstDrawMax).next(), 0xFFFFFFFFu);

    EXPECT_EQ(Random(kSeedFirstDrawZero).value(), 0.0f);
    EXPECT_EQ(Random(kSeedFirstDrawMax).value(), 1.0f);
    EXPECT_EQ(Random(kSeedFirstDrawZero).range(2.5f, 7.25f), 2.5f);
    EXPECT_EQ(Random(kSeedFirstDrawMax).range(2.5f, 7.25f), 7.25f);
    EXPECT_EQ(Random(kSeedFirstDrawMax).range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random(kSeedFirstDrawMax).range(-FLT_MAX, FLT_MAX), FLT_MAX);
    EXPECT_EQ(Random(kSeedFirstDrawZero).range(-FLT_MAX, FLT_MAX), -FLT_MAX);
}

}  // namespace
