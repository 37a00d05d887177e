#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator, written here so a seed gives the same draws on every compiler:
// PCG32 (XSH RR) with its state derived from the seed by splitmix64.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu) { this->seed(seed); }
    // Resets the generator completely.
    void seed(uint64_t seed);
    uint32_t next();
    // [a, b) ; returns a when b <= a.
    int range(int a, int b);
    // [a, b], both ends reachable.
    float range(float a, float b);
    // range(0.0f, 1.0f).
    float value();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace engine
