#pragma once
// The plainer player's plan, beside the autoplayer's: a player who never weighs one buy against
// another. It builds the strongest kind of its loadout that the gold pays now (the most damage per
// second, whatever it costs) on the free cell nearest the road's end whose ring reaches the road;
// once no such cell is left it upgrades, the turret nearest the road's end first, saving for it.
// It never presses the speed-up (AutoPlayer::Style::Plain).

#include "autoplay/AutoPlayer.h"
#include "autoplay/BattleView.h"

class PlainPlan {
  public:
    static AutoPlayer::Choice choose(const BattleView& view);
    // Where the roads end: the hero's cell (every road ends there).
    static pine::Vec2 roadEnd(const BattleView& view);
};
