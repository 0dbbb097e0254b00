#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Kinds whose worth is their slowing or burning effect rather than their damage (the help pages
// say which).
constexpr std::array<int, 6> kSupportKinds{6, 5, 12, 8, 14, 4};
constexpr float kReach = 125.0f;          // a turret's reach, about a level-1 range
constexpr float kRoadSample = 10.0f;      // design units between the road samples
constexpr float kMonsterClear = 40.0f;    // a tap this near a monster picks it as the target
constexpr int kPatience = 20;             // looks to wait for a menu before giving up
// Fire added per gold by an upgrade, against building the same kind anew (1 per price): the
// tables give a level-2 turret about 1.9 times the fire of level 1 for 110 % of the price, a
// level-3 about 1.7 times level 2 for 160 %, each with a little more reach.
constexpr float kUpgradeGain[3] = {0.0f, 0.95f, 1.45f};
constexpr float kUpgradeCost[3] = {0.0f, 1.1f, 1.6f};

bool Is_Support(int kind) {
    return std::find(kSupportKinds.begin(), kSupportKinds.end(), kind) != kSupportKinds.end();
}

float Distance(pine::Vec2 a, pine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

int Price(const BattleView& view, int kind) {
    return kind > 0 && static_cast<std::size_t>(kind) < view.prices.size() ? view.prices[static_cast<std::size_t>(kind)]
                                                                           : 0;
}

bool Near_Monster(const BattleView& view, pine::Vec2 centre) {
    return std::any_of(view.monsters.begin(), view.monsters.end(),
                       [centre](const BattleView::Monster& m) { return Distance(m.centre, centre) < kMonsterClear; });
}

}  // namespace

float AutoPlayer::cellWorth(const BattleView& view, pine::Vec2 centre) {
    float worth = 0.0f;
    for (const std::vector<pine::Vec2>& road : view.roads) {
        float length = 0.0f;
        for (std::size_t i = 1; i < road.size(); ++i) length += Distance(road[i - 1], road[i]);
        if (length <= 0.0f) continue;
        float walked = 0.0f;
        for (std::size_t i = 1; i < road.size(); ++i) {
            const float leg = Distance(road[i - 1], road[i]);
            for (float s = 0.0f; s < leg; s += kRoadSample) {
                const float t = s / leg;
                const pine::Vec2 at{road[i - 1].x + (road[i].x - road[i - 1].x) * t,
                                    road[i - 1].y + (road[i].y - road[i - 1].y) * t};
                if (Distance(at, centre) <= kReach) worth += 1.0f + 2.0f * (walked + s) / length;
            }
            walked += leg;
        }
    }
    return worth;
}

int AutoPlayer::kindToBuild(const std::vector<int>& loadout, int builds) {
    std::vector<int> damage, support;
    for (const int kind : loadout) (Is_Support(kind) ? support : damage).push_back(kind);
    if (damage.empty()) return support.empty() ? 0 : support.front();
    if (!support.empty() && builds % 4 == 3) return support[static_cast<std::size_t>(builds / 4) % support.size()];
    const int damageBuilds = builds - (support.empty() ? 0 : (builds + 1) / 4);
    return damage[static_cast<std::size_t>(damageBuilds) % damage.size()];
}

AutoPlayer::Choice AutoPlayer::choose(const BattleView& view) const {
    Choice best;
    float bestValue = 0.0f;
    bool affordable = false;

    const int kind = kindToBuild(view.loadout, figures_.builds);
    if (const int price = Price(view, kind); price > 0) {
        for (const BattleView::Cell& cell : view.freeCells) {
            if (Near_Monster(view, cell.centre)) continue;
            const float value = cellWorth(view, cell.centre) / static_cast<float>(price);
            if (value > bestValue) {
                bestValue = value;
                best = {Choice::What::Build, cell, kind};
                affordable = view.gold >= price;
            }
        }
    }
    for (const BattleView::Turret& turret : view.turrets) {
        if (turret.level < 1 || turret.level > 2 || Near_Monster(view, turret.cell.centre)) continue;
        const int price = Price(view, turret.kind);
        if (price <= 0) continue;
        const auto l = static_cast<std::size_t>(turret.level);
        const float value = cellWorth(view, turret.cell.centre) * kUpgradeGain[l] /
                            (kUpgradeCost[l] * static_cast<float>(price));
        if (value > bestValue) {
            bestValue = value;
            best = {Choice::What::Upgrade, turret.cell, turret.kind};
            affordable = turret.upgradeBadge;
        }
    }
    // Saving for the best buy beats spending on a worse one now.
    return affordable ? best : Choice{};
}

void AutoPlayer::track(const BattleView& view) {
    if (!view.inBattle) return;
    if (figures_.livesAtStart < 0) figures_.livesAtStart = view.lives;
    if (figures_.fewestLives < 0 || view.lives < figures_.fewestLives) figures_.fewestLives = std::max(view.lives, 0);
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
    if (!view.speedUpOn && view.speedUp.pressable()) {
        input.tap(view.speedUp.at);
        return;
    }
    if (style_ == Style::Nothing || view.lesson) return;
    const Choice choice = choose(view);
    if (choice.what == Choice::What::Wait) return;
    input.tap(choice.cell.at);
    pending_ = choice.what == Choice::What::Build ? Pending::Build : Pending::Upgrade;
    pendingKind_ = choice.kind;
    pendingLooks_ = 0;
}

void AutoPlayer::follow_up(const BattleView& view, InputSink& input) {
    ++pendingLooks_;
    const bool patient = pendingLooks_ <= kPatience;
    if (pending_ == Pending::Build && view.buildMenuOpen) {
        for (const BattleView::Entry& entry : view.buildMenu) {
            if (entry.kind != pendingKind_) continue;
            if (!entry.button.shown || !entry.button.ready) {
                if (patient) return;
                break;
            }
            if (entry.button.greyed) break;
            input.tap(entry.button.at);
            figures_.spent += entry.price;
            ++figures_.builds;
            pending_ = Pending::None;
            return;
        }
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
    if (view.buildMenuOpen || view.ringOpen) input.tap(view.fieldAt);
}
