#include "battle/C_Battle_Random.h"

// SplitMix64: small, fast, and the same numbers on every platform.
std::uint64_t C_Battle_Random::Next() {
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int C_Battle_Random::Roll(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}
