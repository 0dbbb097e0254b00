#pragma once
// The turrets' share of the frame: target choice, range tests, aiming, firing, and the loop sounds
// of the three beam kinds.

#include <array>
#include <vector>
#include "battle/C_Battle_World.h"
#include "pine/Audio.h"

// The three beam kinds with a loop sound each: 5, 11, 17.
inline constexpr int ChiXu_Kinds = 3;

class C_Fight;
class C_Battery;
class C_Monster;
class C_Prop;
class C_Bullet;
namespace pine {
class ProgressBar;
}

class C_Battery_Fire {
  public:
    explicit C_Battery_Fire(C_Fight& fight) : Fight(fight) {}
    C_Battery_Fire(const C_Battery_Fire&) = delete;
    C_Battery_Fire& operator=(const C_Battery_Fire&) = delete;

    void Battery_Update(float dt);
    void Battery_MB_Chouse(C_Battery& battery);
    bool Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) const;
    bool Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) const;
    void Battery_Fire(C_Battery& battery);
    void ChiXu_Fire_Sound_Begin(int kind);
    void ChiXu_Fire_Sound_Stop(int kind);
    // The playing loops stop while the battle is paused; those of kinds still firing start again.
    void ChiXu_Pause();
    void ChiXu_Resume();
    std::vector<C_Monster_Box> Battery_Targets;
    // Beam loop sounds, [0] kind 5, [1] kind 11, [2] kind 17 (ChiXu_Index).
    std::array<bool, ChiXu_Kinds> ChiXu_True{};
    std::array<bool, ChiXu_Kinds> ChiXu_Play{};
    std::array<pine::EffectHandle, ChiXu_Kinds> ChiXu_Sound{};
    // -1 for a kind without a loop.
    static int ChiXu_Index(int kind);

  private:
    C_Fight& Fight;
};

// A beam lost its target and goes: its kind's loop sound stops unless another beam of that kind
// still fires.
void ChiXu_Beam_Lost(C_Fight& fight, const C_Bullet& beam);
