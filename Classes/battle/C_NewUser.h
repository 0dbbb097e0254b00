#pragma once
// The two first-play lessons of the battle, one step machine over the battle's parts: the
// building lesson (chapter 1 level 1: build on a given cell, upgrade, then the first wave) and
// the card lesson (chapter 1 level 2: upgrade card, relocation card, then repair and the secret
// weapon during the waves). Each step rebuilds the overlay (a pulsing hand and a caption) and
// unlocks only the controls it needs. Where it stands is C_NewUser_State; the battle moves it on
// when a part tells it a step is done.

#include <functional>
#include <memory>

#include "pine/Layer.h"
#include "pine/Node.h"
#include "pine/Sprite.h"

class C_Battle_Clock;
class C_Battle_Events;
class C_Battle_Map;
class C_Build_Menu;
class C_Kard_Bar;
class C_NewUser_State;
class C_Top_Bar;

class C_NewUser {
  public:
    // The cell both lessons build on, and the card lesson's relocation target.
    static constexpr int Cell_Column = 3;
    static constexpr int Cell_Row = 3;
    static constexpr int Target_Column = 12;
    static constexpr int Target_Row = 3;

    // What the lessons drive: where they stand, the battle's clock (whether paused), the ground
    // (the relocation's target cell), the build menu and ring, the card buttons and the bar (the
    // holders a step locks or unlocks), the battle layer the overlay stands on (placed like the
    // battle's root: its scale and margin) and the bar layer, whose plain pace times the gift;
    // and the battle, told when a lesson pauses or resumes it and wants its first wave.
    struct Inputs {
        C_NewUser_State& Lesson;
        const C_Battle_Clock& Clock;
        const C_Battle_Map& Map;
        C_Build_Menu& Build;
        C_Kard_Bar& Kards;
        C_Top_Bar& Top;
        pine::Layer& Battle;
        const pine::Handle<pine::Node>& UI;
        const float& Scale_W;
        const float& Scale_H;
        const bool& Offset_X_True;
        const float& Offset_Len;
        C_Battle_Events& Events;
    };
    explicit C_NewUser(const Inputs& inputs) : In(inputs) {}
    C_NewUser(const C_NewUser&) = delete;
    C_NewUser& operator=(const C_NewUser&) = delete;

    // Rebuilds the overlay and performs the current step, usually moving it on.
    void Set();
    // The lesson's rule for a tap on the battlefield while it holds the taps (NewUser_True);
    // true when the tap was taken.
    bool Touch(int column, int row);
    // The building lesson's card gift, when the last wave of its battle is beaten: one card of
    // each kind, saved at once, a caption for 3 s, then the battle goes on to its victory.
    // Repeated calls while the caption shows do nothing.
    void Gift();
    // The lessons' pointing hand: anchored at its top-left corner, pulsing forever.
    static std::unique_ptr<pine::Sprite> Hand(pine::Vec2 at);

    pine::Handle<pine::Node> NewUser_Node;  // the lesson overlay, on the battle layer at z 18

  private:
    void Set_Holders(unsigned holders, bool on);
    // A new, empty overlay over the whole battle, placed like the battle's root.
    pine::Node& Overlay_Rebuild();
    void Overlay_Remove();
    // What a step does besides its pictures and holders; runs before them.
    void Step_Action(int step, pine::Node& overlay);
    // After `seconds` at the bar's plain pace, whatever the battle's clock.
    void After_Plain(double seconds, std::function<void()> then);

    Inputs In;
};
