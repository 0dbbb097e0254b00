#include "autoplay/PlainPlan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr float kMonsterClear = 40.0f;  // a tap this near a monster picks it as the target

float Distance(pine::Vec2 a, pine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Near_Monster(const BattleView& view, pine::Vec2 centre) {
    for (const BattleView::Monster& m : view.monsters)
        if (Distance(m.centre, centre) < kMonsterClear) return true;
    return false;
}

const BattleView::Kind* Kind_Of(const BattleView& view, int k) {
    if (k <= 0 || static_cast<std::size_t>(k) >= view.kinds.size()) return nullptr;
    const BattleView::Kind& kind = view.kinds[static_cast<std::size_t>(k)];
    return kind.price > 0 ? &kind : nullptr;
}

}  // namespace

pine::Vec2 PlainPlan::roadEnd(const BattleView& view) {
    for (const std::vector<pine::Vec2>& road : view.roads)
        if (!road.empty()) return road.back();
    return {};
}

AutoPlayer::Choice PlainPlan::choose(const BattleView& view) {
    using Choice = AutoPlayer::Choice;
    const pine::Vec2 end = roadEnd(view);
    // The strongest kind the gold pays now, and the widest ring of the loadout (which cells count).
    int strongest = 0;
    float most = -1.0f, widest = 0.0f;
    for (const int k : view.loadout) {
        const BattleView::Kind* kind = Kind_Of(view, k);
        if (!kind) continue;
        widest = std::max(widest, kind->reach[1]);
        if (view.gold >= kind->price && kind->fire[1] > most) {
            most = kind->fire[1];
            strongest = k;
        }
    }
    // A cell counts while a turret there would see the road.
    const BattleView::Cell* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const BattleView::Cell& cell : view.freeCells) {
        if (AutoPlayer::cover(view, cell.centre, widest) <= 0.0f) continue;
        const float d = Distance(cell.centre, end);
        if (d < best) {
            best = d;
            nearest = &cell;
        }
    }
    if (nearest) {
        // Wait for the gold of a turret; a monster on the cell moves on.
        if (strongest == 0 || Near_Monster(view, nearest->centre)) return {};
        return {Choice::What::Build, *nearest, strongest};
    }
    const BattleView::Turret* next = nullptr;
    best = std::numeric_limits<float>::max();
    for (const BattleView::Turret& turret : view.turrets) {
        if (turret.level < 1 || turret.level > 2 || !Kind_Of(view, turret.kind)) continue;
        const float d = Distance(turret.cell.centre, end);
        if (d < best) {
            best = d;
            next = &turret;
        }
    }
    if (!next || !next->upgradeBadge || Near_Monster(view, next->cell.centre)) return {};
    return {Choice::What::Upgrade, next->cell, next->kind};
}
