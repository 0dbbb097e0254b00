#pragma once
// A short-lived number (or clock) rising where gold or time was won. The battle owns it in
// GetGold_List and removes it once its time is up.

#include <memory>

#include "pine/Node.h"
#include "pine/Sprite.h"

class C_GetGold {
  public:
    pine::Handle<pine::Sprite> GetGold_Node;  // background; the digits are its children
    float GetGold_Time = 0.0f;                // game seconds left

    // Amounts 0..9999 on a background sized to their digits; larger amounts show 9999.
    void Get_Gold(int amount, pine::Vec2 point, pine::Node& parent, int z);
    void Gold_Count(int digit, pine::Vec2 point);
    void Get_GetTime(pine::Vec2 point, pine::Node& parent, int z);
};
