#include "battle/C_Battery_Fire.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Beam_Sounds.h"
#include "battle/C_Bullet.h"
#include "battle/C_Bullet_Fly.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "common/GeometryHelpers.h"
#include "pine/Actions.h"

namespace {

// The range test of Battery_Fire_PD on gathered values, same result: a box reject first (the
// distance is never below either difference), then the same distance and sums.
bool In_Range(pine::Vec2 head, double r, const C_Monster_Box& t) {
    // With r 100 and a 40 by 60 body, reach is 131, while the exact test below accepts at most
    // 130; the spare 1 keeps rounding from rejecting a body on the edge.
    const double reach = r + static_cast<double>(t.W > t.H ? t.W : t.H) / 2.0 + 1.0;
    if (std::fabs(static_cast<double>(head.x - t.Centre.x)) > reach ||
        std::fabs(static_cast<double>(head.y - t.Centre.y)) > reach)
        return false;
    const double d = static_cast<double>(Apoint_Bpoint_Count(head, t.Centre));
    return d <= r + static_cast<double>(t.W) / 2.0 || d <= r + static_cast<double>(t.H) / 2.0;
}

// A prop target stays; any other is cleared first, so an empty range leaves the turret with none.
// The first forced monster in range wins at once. Without an effect the lowest life wins: 50, 30,
// 30 gives the second. An effect turret ends on the last one in range without its effect, as each
// replaces the one before, or on the first in range if all carry it.
void Choose_Target(C_Battery& battery, const std::vector<C_Monster_Box>& targets) {
    if (battery.MB_Type == 2) return;
    battery.MB_Type = 0;
    battery.MB_Monster = 0;
    const pine::Vec2 head = battery.Head_Point();
    const double r = static_cast<double>(battery.Battery_R);
    const C_Monster* best = nullptr;
    for (const C_Monster_Box& t : targets) {
        if (!In_Range(head, r, t)) continue;
        const C_Monster& monster = *t.Monster;
        if (!best || monster.Monster_Chouse) {
            best = &monster;
            if (monster.Monster_Chouse) break;
        } else if (battery.Battery_Buff < 1) {
            // The weakest; a tie keeps the earlier one.
            if (monster.Monster_Life < best->Monster_Life) best = &monster;
        } else if (monster.Buff_ID != battery.Battery_Buff && monster.Buff1_True != battery.Battery_Buff) {
            // An effect turret looks for one that does not carry its effect yet.
            best = &monster;
        }
    }
    if (best) {
        battery.MB_Monster = best->Monster_Num;
        battery.MB_Type = 1;
    }
}

}  // namespace

void C_Battery_Fire::Battery_Update(float dt) {
    // Monsters stand still and keep their state through the turrets' pass.
    World.Gather_Boxes(Battery_Targets);
    const auto batteries = World.Batteries();
    for (std::size_t i = 0; i < batteries.size(); ++i) {
        C_Battery& battery = *batteries[i];
        if (!battery.Is_Live || battery.Is_Sold) continue;
        battery.Fire_Time += dt;
        const C_Monster* held = battery.MB_Type == 1 ? World.Find_Monster(battery.MB_Monster) : nullptr;
        const bool keep = held && held->Monster_Chouse && Battery_Fire_PD(battery, *held);
        if (!keep) Choose_Target(battery, Battery_Targets);
        if (battery.Fire_Type != Fire_FanWei && battery.MB_Type == 1 && battery.MB_Monster != 0)
            battery.Battery_XuanZhuan(World);
        Battery_Fire(battery);
    }
}

void C_Battery_Fire::Battery_MB_Chouse(C_Battery& battery) {
    std::vector<C_Monster_Box> targets;
    World.Gather_Boxes(targets);
    Choose_Target(battery, targets);
}

bool C_Battery_Fire::Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) {
    return battery.Reaches(monster);
}

bool C_Battery_Fire::Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) {
    return battery.Reaches(prop);
}

void C_Battery_Fire::Battery_Fire(C_Battery& battery) {
    if (battery.Fire_Type == Fire_ChiXu) {
        C_Bullet* beam = World.Beam_Of(battery.Battery_Num);
        if (battery.MB_Type != 0) {
            if (beam && beam->Battery_Level == battery.Battery_Level) {
                beam->MB_Type = battery.MB_Type;
                beam->MB_Monster = battery.MB_Monster;
                beam->MB_Prop = battery.MB_Prop;
                return;
            }
            // Upgraded: the old beam goes and one of the new level takes its place.
            if (beam) beam->Bullet_Remove();
            Fly.ADD_Bullet(battery, battery.Battery_Angle);
            Beams.ChiXu_Fire_Sound_Begin(battery.Battery_ID);
            return;
        }
        if (!beam) return;
        Beams.Beam_Lost(*beam);
        beam->Bullet_Remove();
        return;
    }

    if (battery.Fire_Time < battery.CD_Time || battery.MB_Type == 0) return;
    battery.Fire_Time = 0.0f;
    if (battery.Fire_Type == Fire_FanWei) {
        Fly.ADD_Bullet(battery, 0.0f);
        const int serial = battery.Battery_Num;
        // On the battle's clock: it lands in game time, never while the battle is paused.
        auto wait =
            pine::sequence(pine::delay(Blast_Delay),
                           pine::callFunc([this, serial](pine::Node&) { Fly.FanWei_Fire_HuiDiao(serial); }));
        Battle.runAction(pine::tagged(std::move(wait), battery.FanWei_Tag));
        GameSound::play("Music/Sound_FanWei.mp3");
        return;
    }
    if (battery.Is_Fire_DH) battery.Fire_DH_Play();
    if (battery.Bullet_Num > 0) {
        // Whole degrees between the bullets of one shot: 7 bullets are 51 apart.
        const int spread = 360 / battery.Bullet_Num;
        float angle = battery.Battery_Angle;
        for (int k = 0; k < battery.Bullet_Num; ++k) {
            Fly.ADD_Bullet(battery, angle);
            angle += static_cast<float>(spread);
        }
    }
    GameSound::play("Music/Sound_AddBullet.mp3");
}
