#include "battle/C_Battery_Fire.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "common/GeometryHelpers.h"
#include "pine/Actions.h"

namespace {

constexpr const char* ChiXu_Sound_Name[ChiXu_Kinds] = {
    "Music/Sound_ShuiGuna_CX.mp3",  // kind 5
    "Music/Sound_DianChi_CX.mp3",   // kind 11
    "Music/Sound_JingZi_CX.mp3",    // kind 17
};

// The range test of Battery_Fire_PD on gathered values, same result: a box reject first (the
// distance is never below either difference), then the same distance and sums.
bool In_Range(pine::Vec2 head, double r, const C_Monster_Box& t) {
    const double reach = r + static_cast<double>(t.W > t.H ? t.W : t.H) / 2.0 + 1.0;
    if (std::fabs(static_cast<double>(head.x - t.Centre.x)) > reach ||
        std::fabs(static_cast<double>(head.y - t.Centre.y)) > reach)
        return false;
    const double d = static_cast<double>(Apoint_Bpoint_Count(head, t.Centre));
    return d <= r + static_cast<double>(t.W) / 2.0 || d <= r + static_cast<double>(t.H) / 2.0;
}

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

int C_Battery_Fire::ChiXu_Index(int kind) {
    switch (kind) {
        case 5:
            return 0;
        case 11:
            return 1;
        case 17:
            return 2;
        default:
            return -1;
    }
}

void C_Battery_Fire::Battery_Update(float dt) {
    // Monsters stand still and keep their state through the turrets' pass.
    Fight.World.Gather_Boxes(Battery_Targets);
    const auto batteries = Fight.World.Batteries();
    for (std::size_t i = 0; i < batteries.size(); ++i) {
        C_Battery& battery = *batteries[i];
        if (!battery.Is_Live || battery.Is_Sold) continue;
        battery.Fire_Time += dt;
        const C_Monster* held = battery.MB_Type == 1 ? Fight.Find_Monster(battery.MB_Monster) : nullptr;
        const bool keep = held && held->Monster_Chouse && Battery_Fire_PD(battery, *held);
        if (!keep) Choose_Target(battery, Battery_Targets);
        if (battery.Fire_Type != Fire_FanWei && battery.MB_Type == 1 && battery.MB_Monster != 0)
            battery.Battery_XuanZhuan(Fight.World);
        Battery_Fire(battery);
    }
}

void C_Battery_Fire::Battery_MB_Chouse(C_Battery& battery) {
    std::vector<C_Monster_Box> targets;
    Fight.World.Gather_Boxes(targets);
    Choose_Target(battery, targets);
}

bool C_Battery_Fire::Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) const {
    if (!monster.Is_Active()) return false;
    const pine::Sprite* picture = monster.Monster_Sprite.get();
    if (!picture) return false;
    const float w = picture->contentSize().width * picture->scaleX();
    const float h = picture->contentSize().height * picture->scaleY();
    const pine::Vec2 aim = C_Monster::Body_Centre(*picture);
    const double d = static_cast<double>(Apoint_Bpoint_Count(battery.Head_Point(), aim));
    const double r = static_cast<double>(battery.Battery_R);
    return d <= r + static_cast<double>(w) / 2.0 || d <= r + static_cast<double>(h) / 2.0;
}

bool C_Battery_Fire::Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) const {
    const double d = static_cast<double>(Apoint_Bpoint_Count(battery.Head_Point(), prop.Prop_Point));
    const double r = static_cast<double>(battery.Battery_R);
    return d <= r + static_cast<double>(prop.Prop_HitW) || d <= r + static_cast<double>(prop.Prop_HitH);
}

void C_Battery_Fire::Battery_Fire(C_Battery& battery) {
    if (battery.Fire_Type == Fire_ChiXu) {
        C_Bullet* beam = Fight.World.Beam_Of(battery.Battery_Num);
        if (battery.MB_Type != 0) {
            if (beam && beam->Battery_Level == battery.Battery_Level) {
                beam->MB_Type = battery.MB_Type;
                beam->MB_Monster = battery.MB_Monster;
                beam->MB_Prop = battery.MB_Prop;
                return;
            }
            // Upgraded: the old beam goes and one of the new level takes its place.
            if (beam) beam->Bullet_Remove();
            Fight.Fly.ADD_Bullet(battery, battery.Battery_Angle);
            ChiXu_Fire_Sound_Begin(battery.Battery_ID);
            return;
        }
        if (!beam) return;
        ChiXu_Beam_Lost(Fight, *beam);
        beam->Bullet_Remove();
        return;
    }

    if (battery.Fire_Time < battery.CD_Time || battery.MB_Type == 0) return;
    battery.Fire_Time = 0.0f;
    if (battery.Fire_Type == Fire_FanWei) {
        Fight.Fly.ADD_Bullet(battery, 0.0f);
        const int serial = battery.Battery_Num;
        // On the battle's clock: it lands in game time, never while the battle is paused.
        auto wait = pine::sequence(pine::delay(Blast_Delay), pine::callFunc([serial](pine::Node& node) {
                                       static_cast<C_Fight&>(node).Fly.FanWei_Fire_HuiDiao(serial);
                                   }));
        Fight.runAction(pine::tagged(std::move(wait), battery.FanWei_Tag));
        GameSound::play("Music/Sound_FanWei.mp3");
        return;
    }
    if (battery.Is_Fire_DH) battery.Fire_DH_Play();
    if (battery.Bullet_Num > 0) {
        // Whole degrees between the bullets of one shot: 7 bullets are 51 apart.
        const int spread = 360 / battery.Bullet_Num;
        float angle = battery.Battery_Angle;
        for (int k = 0; k < battery.Bullet_Num; ++k) {
            Fight.Fly.ADD_Bullet(battery, angle);
            angle += static_cast<float>(spread);
        }
    }
    GameSound::play("Music/Sound_AddBullet.mp3");
}

void C_Battery_Fire::ChiXu_Fire_Sound_Begin(int kind) {
    const int index = ChiXu_Index(kind);
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    ChiXu_True[at] = true;
    if (ALL_Sound && !ChiXu_Play[at]) {
        ChiXu_Sound[at] = GameSound::loop(ChiXu_Sound_Name[at]);
        ChiXu_Play[at] = true;
    }
}

void C_Battery_Fire::ChiXu_Fire_Sound_Stop(int kind) {
    const int index = ChiXu_Index(kind);
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    pine::Audio::stopEffect(ChiXu_Sound[at]);
    ChiXu_Sound[at] = 0;
    ChiXu_Play[at] = false;
}

void C_Battery_Fire::ChiXu_Pause() {
    for (std::size_t i = 0; i < ChiXu_Kinds; ++i) {
        if (!ChiXu_Play[i]) continue;
        pine::Audio::stopEffect(ChiXu_Sound[i]);
        ChiXu_Play[i] = false;
    }
}

void C_Battery_Fire::ChiXu_Resume() {
    for (std::size_t i = 0; i < ChiXu_Kinds; ++i) {
        if (!ChiXu_True[i]) continue;
        ChiXu_Sound[i] = pine::Audio::playEffect(ChiXu_Sound_Name[i], true);
        ChiXu_Play[i] = true;
    }
}

void ChiXu_Beam_Lost(C_Fight& fight, const C_Bullet& beam) {
    // A kind's loop stops with the last beam of that kind, whatever other kinds still fire.
    for (const auto& bullet : fight.World.Bullets()) {
        if (bullet.get() != &beam && bullet->Is_ChiXu && bullet->Is_Flying() &&
            bullet->Battery_ID == beam.Battery_ID)
            return;
    }
    if (ALL_Sound) fight.Fire.ChiXu_Fire_Sound_Stop(beam.Battery_ID);
    const int index = C_Fight::ChiXu_Index(beam.Battery_ID);
    if (index >= 0) fight.Fire.ChiXu_True[static_cast<std::size_t>(index)] = false;
}
