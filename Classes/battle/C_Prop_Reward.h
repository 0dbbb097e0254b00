#pragma once
// The props' share of the frame and what a destroyed prop pays beyond its gold (time, a monster
// card with its window, the cleared banner), and the tap that forces a prop as target.

#include "pine/Sprite.h"

class C_Battle_Events;
class C_Battle_Map;
class C_Battle_Random;
class C_Battle_State;
class C_Battle_World;
class C_Bullet_Fly;
class C_MB_Target;
class C_Prop;
class C_Top_Bar;
class C_Wave;

class C_Prop_Reward {
  public:
    // What a destroyed prop reaches: the world and the forced target, the score, the dice, the
    // map (its cells, the turrets it leaves), the death puff (Wave), the bullets aiming at it, the
    // bar's pause button, the boss clock, the field layer; and the battle, told of the card
    // window's hold.
    struct Inputs {
        C_Battle_World& World;
        C_MB_Target& Target;
        C_Battle_State& State;
        C_Battle_Random& Dice;
        C_Battle_Map& Map;
        C_Wave& Wave;
        C_Bullet_Fly& Fly;
        C_Top_Bar& Top;
        const pine::Handle<pine::Node>& Field;
        C_Battle_Events& Events;
    };
    explicit C_Prop_Reward(const Inputs& inputs) : In(inputs) {}
    C_Prop_Reward(const C_Prop_Reward&) = delete;
    C_Prop_Reward& operator=(const C_Prop_Reward&) = delete;

    // Burns, life bars and destruction; the cleared banner the frame after the last prop went.
    void Prop_Update(float dt);
    // One destroyed prop: the forced target, its cells, its card, turrets, time and gold.
    void Prop_End(C_Prop& prop, pine::Sprite& picture);
    // The tapped prop becomes the forced target of every turret in range; a second tap on it
    // drops it.
    void FireToProp(int serial);
    // Five more seconds on the boss clock, with its pop-up.
    void Prop_Dead_Time(const C_Prop& prop);
    // The monster-card drop of a destroyed prop, with its window.
    void Prop_Dead_KardGet(const C_Prop& prop);
    // Records the cleared level and shows its banner.
    void Prop_Clear_Show();
    // The card window has flown away: the battle goes on.
    void Prop_GetKard_HuiDiao();
    // The tap that dismisses the card window.
    void Kard_Dismiss();

    bool Is_Kard_Get = false;            // a monster card's window is on screen
    int Kard_Get_ID = 0;                 // the last card a prop dropped, 0 none
    pine::Handle<pine::Node> Kard_Node;  // the dimmed card window, Game_Layer z 18
    pine::Handle<pine::Sprite> Kard_Sprite;

  private:
    Inputs In;
};
