#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "autoplay/PlainPlan.h"
#include "battle/C_Battery.h"

namespace {

constexpr float kBodyReach = 18.0f;     // about half a monster
constexpr float kRoadSample = 10.0f;    // design units between the road samples
constexpr float kMonsterClear = 40.0f;  // a tap this near a monster picks it as the target
constexpr int kPatience = 20;           // looks to wait for a menu before giving up

float Distance(pine::Vec2 a, pine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Both points are in the game layer's design units. choose() skips cells for which this holds,
// because a tap there would pick the monster and not the cell.
bool Near_Monster(const BattleView& view, pine::Vec2 centre) {
    return std::any_of(view.monsters.begin(), view.monsters.end(), [centre](const BattleView::Monster& m) {
        return Distance(m.centre, centre) < kMonsterClear;
    });
}

// A road with fewer than two points has length 0. The callers skip such roads, since they divide
// by the length.
float Road_Length(const std::vector<pine::Vec2>& road) {
    float length = 0.0f;
    for (std::size_t i = 1; i < road.size(); ++i) length += Distance(road[i - 1], road[i]);
    return length;
}

}  // namespace

// Adds up the road samples inside the ring, each counting from 1 to 1.25 by how far along the road
// it lies. On a road 200 long, a sample at 100 adds 1 + 0.25 * 100 / 200 = 1.125. With two roads
// both contribute.
float AutoPlayer::cover(const BattleView& view, pine::Vec2 centre, float reach) {
    float covered = 0.0f;
    for (const std::vector<pine::Vec2>& road : view.roads) {
        const float length = Road_Length(road);
        if (length <= 0.0f) continue;
        float walked = 0.0f;
        for (std::size_t i = 1; i < road.size(); ++i) {
            const float leg = Distance(road[i - 1], road[i]);
            // Samples start at the leg's first corner and stop short of its last, which the next
            // leg counts, so inner corners are not doubled. A leg of 25 is sampled at 0, 10 and
            // 20. A leg of length 0 gets no samples, so the division by leg below never sees 0.
            const auto samples = static_cast<int>(std::ceil(leg / kRoadSample));
            for (int n = 0; n < samples; ++n) {
                const float s = static_cast<float>(n) * kRoadSample;
                const float t = s / leg;
                const pine::Vec2 at{road[i - 1].x + (road[i].x - road[i - 1].x) * t,
                                    road[i - 1].y + (road[i].y - road[i - 1].y) * t};
                // A monster's body reaches into the ring before its centre does; road nearer the
                // hero counts a little more (a quarter more at the hero), so ties go that way.
                if (Distance(at, centre) <= reach + kBodyReach)
                    covered += 1.0f + 0.25f * (walked + s) / length;
            }
            walked += leg;
        }
    }
    return covered;
}

float AutoPlayer::worth(const BattleView::Kind& kind, int level) {
    if (level < 1 || level > 3) return 0.0f;
    const auto l = static_cast<std::size_t>(level);
    // Only the help page's figures: how a kind's shots fly is not among them.
    return kind.effect ? kind.fire[l] * 1.3f : kind.fire[l];
}

float AutoPlayer::cachedCover(const BattleView& view, const BattleView::Cell& cell, float reach) const {
    // The reach is rounded to a whole number for the key, so reaches of 99.6 and 100.2 share the
    // entry of whichever came first. choose() asks for the same cells on look after look, and this
    // saves walking the roads each time.
    const auto key = std::make_tuple(cell.column, cell.row, static_cast<int>(std::lround(reach)));
    if (auto it = covers_.find(key); it != covers_.end()) return it->second;
    const float c = cover(view, cell.centre, reach);
    covers_.emplace(key, c);
    return c;
}

// Projects the point onto every leg of every road and keeps the closest. On a road (0,0), (100,0),
// (100,100) the point (110,50) is nearest to the middle of the second leg, so its share is (100 +
// 50) / 200 = 0.75. Without any usable road the result is 0.
float AutoPlayer::roadShare(const BattleView& view, pine::Vec2 at) {
    float nearest = -1.0f, share = 0.0f;
    for (const std::vector<pine::Vec2>& road : view.roads) {
        const float length = Road_Length(road);
        if (length <= 0.0f) continue;
        float walked = 0.0f;
        for (std::size_t i = 1; i < road.size(); ++i) {
            const pine::Vec2 a = road[i - 1], b = road[i];
            const float leg = Distance(a, b);
            // The projection is clamped to the leg, so a point beyond a corner measures to the
            // corner itself. A leg of length 0 takes t = 0 and avoids dividing by zero.
            const float t =
                leg > 0.0f
                    ? std::clamp(((at.x - a.x) * (b.x - a.x) + (at.y - a.y) * (b.y - a.y)) / (leg * leg),
                                 0.0f, 1.0f)
                    : 0.0f;
            const float d = Distance(at, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            if (nearest < 0.0f || d < nearest) {
                nearest = d;
                share = (walked + leg * t) / length;
            }
            walked += leg;
        }
    }
    return share;
}

AutoPlayer::Choice AutoPlayer::choose(const BattleView& view) const {
    Choice best;
    float bestValue = 0.0f;
    bool affordable = false;
    const auto consider = [&](float value, Choice choice, bool canPay) {
        if (value <= bestValue) return;
        bestValue = value;
        best = choice;
        affordable = canPay;
    };
    for (const int k : view.loadout) {
        if (k <= 0 || static_cast<std::size_t>(k) >= view.kinds.size()) continue;
        const BattleView::Kind& kind = view.kinds[static_cast<std::size_t>(k)];
        if (kind.price <= 0) continue;
        float w = worth(kind, 1);
        // Two slowing turrets hold the road; after them damage counts.
        const auto same = std::count_if(view.turrets.begin(), view.turrets.end(),
                                        [k](const BattleView::Turret& t) { return t.kind == k; });
        if (kind.effect && same >= 2) w *= 0.3f;
        for (const BattleView::Cell& cell : view.freeCells) {
            if (Near_Monster(view, cell.centre)) continue;
            consider(w * cachedCover(view, cell, kind.reach[1]) / static_cast<float>(kind.price),
                     {Choice::What::Build, cell, k}, view.gold >= kind.price);
        }
    }
    for (const BattleView::Turret& turret : view.turrets) {
        if (turret.level < 1 || turret.level > 2 || Near_Monster(view, turret.cell.centre)) continue;
        if (turret.kind <= 0 || static_cast<std::size_t>(turret.kind) >= view.kinds.size()) continue;
        const BattleView::Kind& kind = view.kinds[static_cast<std::size_t>(turret.kind)];
        const auto l = static_cast<std::size_t>(turret.level);
        const int price = kind.upgradePrice[l];
        if (price <= 0) continue;
        const float gain = worth(kind, turret.level + 1) * cachedCover(view, turret.cell, kind.reach[l + 1]) -
                           worth(kind, turret.level) * cachedCover(view, turret.cell, kind.reach[l]);
        consider(gain / static_cast<float>(price), {Choice::What::Upgrade, turret.cell, turret.kind},
                 turret.upgradeBadge);
    }
    // Saving for the best buy beats spending on a worse one now.
    return affordable ? best : Choice{};
}

void AutoPlayer::track(const BattleView& view) {
    if (!view.inBattle) return;
    // The figures start at -1 for "not seen yet", so the first look in battle sets both. Lives
    // below 0 are recorded as 0.
    if (figures_.livesAtStart < 0) figures_.livesAtStart = view.lives;
    if (figures_.fewestLives < 0 || view.lives < figures_.fewestLives)
        figures_.fewestLives = std::max(view.lives, 0);
    // A boss walks its ring round and round: only the clock tells how close its battle is.
    if (view.mode == 3) return;
    for (const BattleView::Monster& m : view.monsters)
        figures_.deepest = std::max(figures_.deepest, roadShare(view, m.centre));
}

void AutoPlayer::act(const BattleView& view, InputSink& input) {
    track(view);
    if (!view.inBattle || view.over) return;
    if (view.windowShown) {
        input.tap(view.fieldAt);
        return;
    }
    if (pending_ != Pending::None) {
        follow_up(view, input);
        return;
    }
    // A menu left open (a tap that opened one it did not mean): close it.
    if (view.buildMenuOpen || view.ringOpen) {
        input.tap(view.fieldAt);
        return;
    }
    if (style_ != Style::Plain && style_ != Style::OneRoad && !view.speedUpOn && view.speedUp.pressable()) {
        input.tap(view.speedUp.at);
        return;
    }
    if (style_ == Style::Nothing || view.lesson) return;
    const Choice choice = style_ == Style::Plain     ? PlainPlan::choose(view)
                          : style_ == Style::OneRoad ? oneRoad(view)
                                                     : choose(view);
    if (choice.what == Choice::What::Wait) return;
    input.tap(choice.cell.at);
    pending_ = choice.what == Choice::What::Build ? Pending::Build : Pending::Upgrade;
    pendingKind_ = choice.kind;
    pendingLooks_ = 0;
}

AutoPlayer::Choice AutoPlayer::oneRoad(const BattleView& view) {
    if (road_ >= 0 && static_cast<std::size_t>(road_) < view.roads.size()) {
        BattleView mine = view;
        mine.roads = {view.roads[static_cast<std::size_t>(road_)]};
        return PlainPlan::choose(mine);
    }
    const Choice choice = PlainPlan::choose(view);
    if (choice.what != Choice::What::Build) return choice;
    // Its first build picks the road: the one the cell sees most of (on a tie, the first).
    BattleView one = view;
    float most = -1.0f;
    const float reach = view.kinds[static_cast<std::size_t>(choice.kind)].reach[1];
    for (std::size_t r = 0; r < view.roads.size(); ++r) {
        one.roads = {view.roads[r]};
        const float seen = cover(one, choice.cell.centre, reach);
        if (seen > most) {
            most = seen;
            road_ = static_cast<int>(r);
        }
    }
    return choice;
}

// Called once per look while an action is pending. Looks 1 to 20 may wait for the menu or its
// button; from the 21st the action is dropped, and the next look chooses again with the gold and
// cells of that moment.
void AutoPlayer::follow_up(const BattleView& view, InputSink& input) {
    ++pendingLooks_;
    const bool patient = pendingLooks_ <= kPatience;
    if (pending_ == Pending::Build && view.buildMenuOpen) {
        for (const BattleView::Entry& entry : view.buildMenu) {
            if (entry.kind != pendingKind_) continue;
            // The entry is there but cannot be pressed yet, so keep waiting. Once patience is
            // gone, the break leads to the tap that closes the menu.
            if (!entry.button.shown || !entry.button.ready) {
                if (patient) return;
                break;
            }
            if (entry.button.greyed) break;
            input.tap(entry.button.at);
            // Counted when the entry is tapped, with the price read at this same look.
            figures_.spent += entry.price;
            ++figures_.builds;
            pending_ = Pending::None;
            return;
        }
        // Reached when the wanted kind is not in the menu, is greyed, or never became ready.
        // Closing the menu leaves the field free for a fresh choice.
        input.tap(view.fieldAt);
        pending_ = Pending::None;
        return;
    }
    if (pending_ == Pending::Upgrade && view.ringOpen) {
        if (view.upgrade.shown && !view.upgrade.ready && patient) return;
        if (view.upgrade.pressable()) {
            input.tap(view.upgrade.at);
            figures_.spent += view.upgradePrice;
            ++figures_.upgrades;
        } else {
            input.tap(view.fieldAt);
        }
        pending_ = Pending::None;
        return;
    }
    if (patient) return;
    // The tap opened nothing (a monster took it as a target): try afresh.
    pending_ = Pending::None;
    // The menu we waited for returned above, so one open here is the other kind, such as a
    // turret's ring after a tap meant to build.
    if (view.buildMenuOpen || view.ringOpen) input.tap(view.fieldAt);
}
