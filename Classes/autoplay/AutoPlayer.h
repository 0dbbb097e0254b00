#pragma once
// The autoplayer: plays a battle as a player would, from what the screen shows (BattleView) and
// through taps only (InputSink). Its strategy is simple on purpose: buy whatever adds the most
// fire on the road per gold (a new turret on the free cell that sees most road, the road near the
// hero first, or an upgrade), saving for it when it is not affordable yet; keep the speed-up on;
// tap away the windows that wait for a tap; sell nothing. The plainer player (PlainPlan) shares
// its hands and differs only in what it buys and in leaving the speed-up off; the one-road player
// is the plainer player seeing one road only. Of the turret kinds all three know only what the
// game prints (BattleView::Kind).
//
// One call of act() is one look at the screen and at most one tap. A build is two taps (the cell,
// then the menu's entry once it has opened), an upgrade two (the turret, then the ring's button).

#include <map>
#include <tuple>
#include <vector>

#include "autoplay/BattleView.h"
#include "autoplay/InputSink.h"

class AutoPlayer {
  public:
    enum class Style {
        Play,     // the strategy above
        Nothing,  // builds nothing: only the speed-up and the windows' taps
        Plain,    // PlainPlan's buys, at the game's own speed
        OneRoad,  // the plainer player beside one road only: the one its first build sees most of
    };
    // What it did, for the balance table.
    struct Figures {
        int spent = 0;  // gold paid for builds and upgrades
        int builds = 0;
        int upgrades = 0;
        int livesAtStart = -1;
        int fewestLives = -1;  // the lowest the lives went
        float deepest = 0.0f;  // the farthest a monster got along its road (1: at the hero)
    };

    explicit AutoPlayer(Style style) : style_(style) {}

    void act(const BattleView& view, InputSink& input);
    const Figures& figures() const { return figures_; }

    // --- the strategy's pieces, public for the tests -------------------------------------------
    // The road a turret at `centre` covers within `reach` (design units, sampled every 10), the
    // road by the hero counting a quarter more than its entrance.
    static float cover(const BattleView& view, pine::Vec2 centre, float reach);
    // A turret's worth per second on the road it covers: its fire, a third more with an effect.
    static float worth(const BattleView::Kind& kind, int level);
    // How far along its road a point is, 0 at the entrance, 1 at the hero (the nearest road).
    static float roadShare(const BattleView& view, pine::Vec2 at);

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

    float cachedCover(const BattleView& view, const BattleView::Cell& cell, float reach) const;
    Choice oneRoad(const BattleView& view);

    Style style_;
    mutable std::map<std::tuple<int, int, int>, float> covers_;  // the roads stay: by cell and reach
    Figures figures_;
    Pending pending_ = Pending::None;
    int pendingKind_ = 0;
    int pendingLooks_ = 0;  // looks since the first tap of the pending action
    int road_ = -1;         // OneRoad: the road it keeps to, once it has chosen
};
