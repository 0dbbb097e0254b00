#pragma once
// The turrets' share of the frame: target choice, range tests, aiming, firing, and the loop sounds
// of the three beam kinds.

#include <array>
#include <vector>

#include "battle/C_Battle_World.h"
#include "pine/Audio.h"

// The three beam kinds with a loop sound each: 5, 11, 17.
inline constexpr int ChiXu_Kinds = 3;
// Game seconds from an area turret's blast to its damage.
inline constexpr double Blast_Delay = 0.5;

class C_Fight;
class C_Battery;
class C_Bullet;
class C_Monster;
class C_Prop;

class C_Battery_Fire {
  public:
    explicit C_Battery_Fire(C_Fight& fight) : Fight(fight) {}
    C_Battery_Fire(const C_Battery_Fire&) = delete;
    C_Battery_Fire& operator=(const C_Battery_Fire&) = delete;

    // Every live turret: cool-down, keep a forced target in range or choose one, aim, fire.
    void Battery_Update(float dt);
    // Target choice for one turret, outside the frame.
    void Battery_MB_Chouse(C_Battery& battery);
    // The monster's body (or the prop) is within the turret's range.
    bool Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) const;
    bool Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) const;
    // Shots, the area blast or the beam of a turret with a target and its cool-down over.
    void Battery_Fire(C_Battery& battery);

    // --- beam loop sounds --------------------------------------------------------------------
    // -1 for a kind without a loop.
    static int ChiXu_Index(int kind);
    void ChiXu_Fire_Sound_Begin(int kind);
    void ChiXu_Fire_Sound_Stop(int kind);
    // The playing loops stop while the battle is paused; those of kinds still firing start again.
    void ChiXu_Pause();
    void ChiXu_Resume();

    // The frame's gathered targets, kept to save their allocation.
    std::vector<C_Monster_Box> Battery_Targets;
    // Beam loop sounds, [0] kind 5, [1] kind 11, [2] kind 17 (ChiXu_Index).
    std::array<bool, ChiXu_Kinds> ChiXu_True{};  // a beam of the kind fires
    std::array<bool, ChiXu_Kinds> ChiXu_Play{};  // its loop plays
    std::array<pine::EffectHandle, ChiXu_Kinds> ChiXu_Sound{};

  private:
    C_Fight& Fight;
};

// A beam lost its target and goes: its kind's loop sound stops unless another beam of that kind
// still fires.
void ChiXu_Beam_Lost(C_Fight& fight, const C_Bullet& beam);
