#pragma once
// The battle's own dice. Every rule that draws (status effects, monster cards) rolls here, from
// one seed the battle takes when it starts, so a battle repeats from its seed alone and nothing
// cosmetic (confetti, the menus' decorations, which keep the game's generator) moves its rolls.

#include <cstdint>

class C_Battle_Random {
  public:
    void Seed(std::uint64_t seed) { State = seed; }
    // 0 <= roll < n; 0 when n <= 0.
    int Roll(int n);

  private:
    std::uint64_t Next();

    std::uint64_t State = 0;
};
