#pragma once
// Taps on a battle control that cannot act now: a card button with no card left, a build button
// or the ring's upgrade while gold is short. Such a tap gets a short low sound and, beside the
// control for a moment, one line saying why.

#include "pine/Geometry.h"

class C_Fight;

class RefusedTap {
  public:
    static constexpr int kReasonTag = 7310;  // the reason shown, on the battle's bar layer
    // Says why when the tap at `window` (window units) fell on such a control. The tap then goes
    // on as any tap beside a button does (an open ring or build menu closes), so that the same
    // taps play the same game. True when it said why.
    static bool Check(C_Fight& fight, pine::Vec2 window);
};
