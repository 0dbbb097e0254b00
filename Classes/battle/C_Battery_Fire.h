#pragma once
// The turrets' share of the frame: target choice, range tests, aiming and firing.

#include <vector>

#include "battle/C_Battle_World.h"

// Game seconds from an area turret's blast to its damage.
inline constexpr double Blast_Delay = 0.5;

class C_Battery;
class C_Beam_Sounds;
class C_Bullet;
class C_Bullet_Fly;
class C_Monster;
class C_Prop;

namespace pine {
class Node;
}

class C_Battery_Fire {
  public:
    // `battle`: the node on the battle's clock the area blasts wait on.
    C_Battery_Fire(C_Battle_World& world, C_Bullet_Fly& fly, C_Beam_Sounds& beams, pine::Node& battle)
        : World(world), Fly(fly), Beams(beams), Battle(battle) {}
    C_Battery_Fire(const C_Battery_Fire&) = delete;
    C_Battery_Fire& operator=(const C_Battery_Fire&) = delete;

    // Every live turret: cool-down, keep a forced target in range or choose one, aim, fire.
    void Battery_Update(float dt);
    // Target choice for one turret, outside the frame.
    void Battery_MB_Chouse(C_Battery& battery);
    // The monster's body (or the prop) is within the turret's range (C_Battery::Reaches).
    static bool Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster);
    static bool Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop);
    // Shots, the area blast or the beam of a turret with a target and its cool-down over.
    void Battery_Fire(C_Battery& battery);

    // The frame's gathered targets, kept to save their allocation.
    std::vector<C_Monster_Box> Battery_Targets;

  private:
    C_Battle_World& World;
    C_Bullet_Fly& Fly;
    C_Beam_Sounds& Beams;
    pine::Node& Battle;
};
