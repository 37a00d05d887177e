#include "engine/random/Random.h"

#include <algorithm>

namespace engine {

namespace {

// splitmix64: spreads any seed (0, 1, a level number) over the whole 64-bit space, so nearby seeds give
// unrelated sequences.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t s) {
    // The first splitmix64 output is the initial state, the second selects the stream (inc must be odd).
    // Then the usual PCG32 start-up: step once, add the initial state, step again.
    uint64_t x = s;
    const uint64_t initState = splitmix64(x);
    const uint64_t initSeq = splitmix64(x);
    state_ = 0;
    inc_ = (initSeq << 1u) | 1u;
    next();
    state_ += initState;
    next();
}

uint32_t Random::next() {
    // PCG32, XSH RR output: xorshift the high bits, then rotate by the top five bits of the old state.
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    // Every call takes exactly one draw, even an empty range: callers count draws between a reseed and
    // its use, and an all-zero weight table must consume its draw like any other.
    const uint32_t r = next();
    if (b <= a) return a;
    // The span can reach 2^32 - 1 (INT_MIN..INT_MAX), so the arithmetic is 64-bit.
    const int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a);
    const int64_t offset = static_cast<int64_t>(static_cast<uint64_t>(r) % static_cast<uint64_t>(span));
    return static_cast<int>(static_cast<int64_t>(a) + offset);
}

float Random::range(float a, float b) {
    // Dividing by 2^32 - 1 (not 2^32) makes both ends reachable: a draw of 0 gives a, the maximum draw b.
    const double u = static_cast<double>(next()) / 4294967295.0;
    const double da = a;
    const double db = b;
    // Two statements, so no compiler fuses them into one multiply-add: draws must match across builds.
    const double scaled = (db - da) * u;
    const auto v = static_cast<float>(da + scaled);
    // Rounding to float must never step outside the requested interval.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
