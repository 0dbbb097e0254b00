#pragma once
// The loop sounds of the three beam kinds (5, 11, 17): one loop a kind while any beam of it
// fires, silent while the battle is paused.

#include <array>

#include "pine/Audio.h"

class C_Battle_World;
class C_Bullet;

inline constexpr int ChiXu_Kinds = 3;

class C_Beam_Sounds {
  public:
    explicit C_Beam_Sounds(const C_Battle_World& world) : World(world) {}

    // -1 for a kind without a loop.
    static int ChiXu_Index(int kind);
    void ChiXu_Fire_Sound_Begin(int kind);
    void ChiXu_Fire_Sound_Stop(int kind);
    // The playing loops stop while the battle is paused; those of kinds still firing start again.
    void ChiXu_Pause();
    void ChiXu_Resume();
    // A beam lost its target and goes: its kind's loop stops unless another beam of that kind
    // still fires.
    void Beam_Lost(const C_Bullet& beam);
    // A new battle: nothing fires.
    void Reset();

    // [0] kind 5, [1] kind 11, [2] kind 17 (ChiXu_Index).
    std::array<bool, ChiXu_Kinds> ChiXu_True{};  // a beam of the kind fires
    std::array<bool, ChiXu_Kinds> ChiXu_Play{};  // its loop plays
    std::array<pine::EffectHandle, ChiXu_Kinds> ChiXu_Sound{};

  private:
    const C_Battle_World& World;
};
