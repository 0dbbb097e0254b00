#pragma once
// The autoplayer: plays a battle as a player would, from what the screen shows (BattleView) and
// through taps only (InputSink). Its strategy is simple on purpose: spend gold at once on what
// adds the most fire per gold where the road passes most, nearest the hero first; keep the
// speed-up on; tap away the windows that wait for a tap; sell nothing.
//
// One call of act() is one look at the screen and at most one tap. A build is two taps (the cell,
// then the menu's entry once it has opened), an upgrade two (the turret, then the ring's button).

#include <vector>

#include "autoplay/BattleView.h"
#include "autoplay/InputSink.h"

class AutoPlayer {
  public:
    enum class Style {
        Play,     // the strategy above
        Nothing,  // builds nothing: only the speed-up and the windows' taps
    };
    // What it did, for the balance table.
    struct Figures {
        int spent = 0;  // gold paid for builds and upgrades
        int builds = 0;
        int upgrades = 0;
        int livesAtStart = -1;
        int fewestLives = -1;  // the lowest the lives went
    };

    explicit AutoPlayer(Style style) : style_(style) {}

    void act(const BattleView& view, InputSink& input);
    const Figures& figures() const { return figures_; }

    // --- the strategy's pieces, public for the tests -------------------------------------------
    // A cell's worth: the road it covers within a turret's reach, the road's last stretch (by
    // the hero) counting three times its first.
    static float cellWorth(const BattleView& view, pine::Vec2 centre);
    // The kind for the next build: damage mostly, a slowing kind every fourth turret.
    static int kindToBuild(const std::vector<int>& loadout, int builds);

    struct Choice {
        enum class What { Wait, Build, Upgrade } what = What::Wait;
        BattleView::Cell cell;
        int kind = 0;
    };
    // What to spend on now, from the gold and the cells; Wait when saving is better.
    Choice choose(const BattleView& view) const;

  private:
    enum class Pending { None, Build, Upgrade };
    void follow_up(const BattleView& view, InputSink& input);
    void track(const BattleView& view);

    Style style_;
    Figures figures_;
    Pending pending_ = Pending::None;
    int pendingKind_ = 0;
    int pendingLooks_ = 0;  // looks since the first tap of the pending action
};
