#pragma once
// A short-lived number (or clock) rising where gold or time was won. The battle owns it in
// GetGold_List and removes it once its time is up.

#include <memory>

#include "pine/Node.h"
#include "pine/Sprite.h"

class C_Battle_World;

class C_GetGold {
  public:
    pine::Handle<pine::Sprite> GetGold_Node;  // background; the digits are its children
    float GetGold_Time = 0.0f;                // game seconds left
    bool Is_Finished = false;                 // its time is up: the next sweep erases it

    // The battle's reward pop-up: `gold` (or won time, for gold < 0) at `at` on the battlefield
    // layer, kept inside the field, for 0.7 s.
    static void PopUp(C_Battle_World& world, pine::Node& layer, pine::Vec2 at, int gold);

    // Amounts 0..9999 on a background sized to their digits; larger amounts show 9999.
    void Get_Gold(int amount, pine::Vec2 point, pine::Node& parent, int z);
    void Gold_Count(int digit, pine::Vec2 point);
    void Get_GetTime(pine::Vec2 point, pine::Node& parent, int z);
};
