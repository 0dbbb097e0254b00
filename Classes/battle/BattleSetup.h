#pragma once
// How the tests, the fuzz harness and the benchmarks set a battle up: the running battle, and
// the parts whose operations they call to place turrets, seed the dice, open a menu or press a
// card as a button would. The game itself reads a battle through const C_Fight only; nothing
// under Classes/ includes this file.

#include "battle/C_Fight.h"

struct BattleSetup {
    // The running battle; null when none.
    static C_Fight* Fight() { return C_Fight::Running(); }

    static C_Battle_World& World(C_Fight& f) { return f.World_; }
    static C_Battle_State& State(C_Fight& f) { return f.State_; }
    static C_Battle_Random& Random(C_Fight& f) { return f.Random_; }
    static C_MB_Target& Target(C_Fight& f) { return f.Target_; }
    static C_Battle_Map& Map(C_Fight& f) { return f.Map_; }
    static C_Wave& Wave(C_Fight& f) { return f.Wave_; }
    static C_Battery_Fire& Fire(C_Fight& f) { return f.Fire_; }
    static C_Bullet_Fly& Fly(C_Fight& f) { return f.Fly_; }
    static C_Prop_Reward& Props(C_Fight& f) { return f.Props_; }
    static C_Top_Bar& Top_Bar(C_Fight& f) { return f.Top_Bar_; }
    static C_Build_Menu& Build(C_Fight& f) { return f.Build_; }
    static C_Battle_Menu& Menu(C_Fight& f) { return f.Menu_; }
    static C_End_Window& End(C_Fight& f) { return f.End_; }
    static C_Kard_Bar& Kards(C_Fight& f) { return f.Kards_; }
    static C_NewUser& Lesson(C_Fight& f) { return f.Lesson_; }
    // Puts the running lesson at `step`; marks the building lesson's gift as given.
    static void Lesson_Step(C_Fight& f, int step) { f.Lesson_State_.NewUser_Step_ = step; }
    static void Lesson_Gift_Done(C_Fight& f) { f.Lesson_State_.NewUser_Gift_Done_ = true; }
};
