#pragma once
// Taps on a battle control that cannot act now: a card button with no card left, a build button
// or the ring's upgrade while gold is short. Such a tap gets a short low sound and, beside the
// control for a moment, one line saying why.

#include <array>

#include "battle/C_Battery.h"
#include "pine/Geometry.h"
#include "pine/Node.h"

struct ImageButton;
class C_Battle_Clock;
class C_Battle_State;
class C_Battle_World;
class C_Build_Menu;
class C_Kard_Bar;

class RefusedTap {
  public:
    static constexpr int kReasonTag = 7310;  // the reason shown, on the battle's bar layer

    // What it looks at: the score and the clock (no reasons once ending or paused), the card
    // buttons, the build menu and ring, the build prices, the world (the ringed turret), and the
    // bar layer the reason shows on.
    struct Inputs {
        const C_Battle_State& State;
        const C_Battle_Clock& Clock;
        const C_Kard_Bar& Kards;
        const C_Build_Menu& Build;
        const std::array<int, Battery_Kinds + 1>& Price;
        const C_Battle_World& World;
        const pine::Handle<pine::Node>& UI;
    };
    explicit RefusedTap(const Inputs& inputs) : In(inputs) {}
    RefusedTap(const RefusedTap&) = delete;
    RefusedTap& operator=(const RefusedTap&) = delete;

    // Says why when the tap at `window` (window units) fell on such a control. The tap then goes
    // on as any tap beside a button does (an open ring or build menu closes), so that the same
    // taps play the same game. True when it said why.
    bool Check(pine::Vec2 window) const;

  private:
    void Say(const ImageButton& button, const char* reason) const;

    Inputs In;
};
