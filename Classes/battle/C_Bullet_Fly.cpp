#include "battle/C_Bullet_Fly.h"

#include <cstdio>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Random.h"
#include "battle/C_Beam_Sounds.h"
#include "battle/C_Buff.h"
#include "battle/C_Bullet.h"
#include "battle/C_MB_Target.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "battle/C_Top_Bar.h"
#include "common/AllGlobals.h"
#include "common/GeometryHelpers.h"
#include "data/C_XML_Bullet.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

namespace {

constexpr int Bullet_Z = 3;
constexpr int Boom_Z = 14;
constexpr float Life_Bar_Seconds = 2.0f;

}  // namespace

void C_Bullet_Fly::Boss_Bar_Show(const C_Monster& monster) {
    if (ALL_MoShi != 3 || !monster.Is_BOSS) return;
    Top.Boss_Life_Shown(
        monster.Monster_LifeMax > 0.0f ? monster.Monster_Life / monster.Monster_LifeMax * 100.0f : 0.0f);
}

void C_Bullet_Fly::Monster_Damage(C_Monster& monster, float damage) {
    monster.Monster_Life -= damage;
    monster.Life_Bar_Show();
    monster.Life_Bar_Time = Life_Bar_Seconds;
    Boss_Bar_Show(monster);
}

namespace {

void Prop_Damage(C_Prop& prop, float damage) {
    prop.Prop_Life -= damage;
    prop.Life_Bar_Show();
    prop.Life_Bar_Time = Life_Bar_Seconds;
}

}  // namespace

void C_Bullet_Fly::Monster_Hit(C_Bullet& bullet, C_Monster& monster) {
    if (bullet.Is_BOOM) {
        if (const pine::Sprite* picture = monster.Monster_Sprite.get()) Bullet_BOOM(picture->position());
    }
    Monster_Damage(monster, bullet.Bullet_ATK);
    Buff_To_Them(Dice, nullptr, &monster, bullet.Bullet_Buff, bullet.Battery_Level);
    if (!bullet.Is_NotEditor) monster.Monster_Editor_Pic(bullet.Battery_ID);
    if (bullet.Hit_Remove)
        bullet.Bullet_Remove();
    else
        monster.Hit_Bullet_Add(bullet.Bullet_Num);
}

void C_Bullet_Fly::Prop_Hit(C_Bullet& bullet, C_Prop& prop) {
    if (bullet.Is_BOOM) {
        if (const pine::Sprite* picture = prop.Prop_Sprite.get()) Bullet_BOOM(picture->position());
    }
    Prop_Damage(prop, bullet.Bullet_ATK);
    Buff_To_Them(Dice, &prop, nullptr, bullet.Bullet_Buff, bullet.Battery_Level);
    if (!bullet.Is_NotEditor) prop.Prop_Editor_Pic(bullet.Battery_ID);
    if (bullet.Hit_Remove)
        bullet.Bullet_Remove();
    else
        prop.Hit_Bullet_Add(bullet.Bullet_Num);
}

namespace {

// C_Bullet::Hit_Monster on a gathered box.
bool Hit_Box_Test(const C_Bullet& bullet, pine::Vec2 b, const C_Monster_Box& box) {
    // The shot's position comes in as a parameter, so the caller reads it once for all boxes.
    return My_abs_Float(box.Centre.x - b.x) <= bullet.Bullet_HitR + box.Monster->Monster_HitW &&
           My_abs_Float(box.Centre.y - b.y) <= bullet.Bullet_HitR + box.Monster->Monster_HitH;
}

}  // namespace

void C_Bullet_Fly::Bullet_Hit_Test(C_Bullet& bullet, const std::vector<C_Monster_Box>& boxes) {
    if (bullet.MB_Type == 1) {
        C_Monster* monster = World.Find_Monster(bullet.MB_Monster);
        if (!monster || !monster->Is_Active() || !bullet.Hit_Monster(*monster)) return;
        if (!bullet.Hit_Remove && ChuanTouBullet_IsHit_TheMonst(*monster, bullet)) return;
        Monster_Hit(bullet, *monster);
        return;
    }
    if (bullet.MB_Type == 2) {
        C_Prop* prop = World.Find_Prop(bullet.MB_Prop);
        if (!prop) return;
        if (bullet.Hit_Prop(*prop)) {
            Prop_Hit(bullet, *prop);
            // A shot at a prop ends there, piercing or not.
            bullet.Bullet_Remove();
            return;
        }
        if (bullet.Hit_Remove) return;
        // A piercing shot at a prop hits whatever it passes on the way.
    }
    const pine::Vec2 at = bullet.Position();
    for (const C_Monster_Box& box : boxes) {
        if (!Hit_Box_Test(bullet, at, box)) continue;
        C_Monster& monster = *box.Monster;
        if (!bullet.Hit_Remove && ChuanTouBullet_IsHit_TheMonst(monster, bullet)) continue;
        Monster_Hit(bullet, monster);
        return;
    }
    for (const auto& entry : World.Props()) {
        C_Prop& prop = *entry;
        if (!prop.Prop_Sprite || !bullet.Hit_Prop(prop)) continue;
        if (!bullet.Hit_Remove && ChuanTouBullet_IsHit_TheProp(prop, bullet)) continue;
        Prop_Hit(bullet, prop);
        return;
    }
}

void C_Bullet_Fly::ADD_Bullet(C_Battery& battery, float angle) {
    pine::Node* layer = Field.get();
    if (!layer) return;
    const int kind = battery.Battery_ID;
    const int level = battery.Battery_Level;
    const pine::Vec2 head = battery.Head_Point();

    if (battery.Fire_Type == Fire_FanWei) {
        // The blast is a picture only; its damage follows from Battery_Fire.
        auto blast = pine::Sprite::fromFrame(ALL_LS_Bullet_XML.Get_BulletName1(kind, level));
        blast->setPosition(head);
        blast->setScale(0.0f);
        blast->runAction(pine::sequence(pine::scaleTo(0.5, 1.0f), pine::removeSelf()));
        layer->add(std::move(blast), Bullet_Z);
        return;
    }

    if (battery.Fire_Type == Fire_ChuanTou) battery.Is_Follow = false;
    auto bullet = std::make_unique<C_Bullet>();
    bullet->Bullet_Buff = battery.Battery_Buff;
    bullet->Battery_ID = kind;
    bullet->Battery_Level = level;
    bullet->Bullet_ATK = battery.Battery_ATK;
    bullet->Is_Rotate = battery.Is_Rotate_Bullet;
    bullet->Bullet_Angle = angle;
    bullet->Battery_Num = battery.Battery_Num;
    if (battery.Is_Follow) {
        bullet->MB_Type = battery.MB_Type;
        bullet->MB_Monster = battery.MB_Monster;
        bullet->MB_Prop = battery.MB_Prop;
    } else if (battery.MB_Type == 2) {
        bullet->MB_Type = 2;
        bullet->MB_Prop = battery.MB_Prop;
    }

    const std::string& name1 = ALL_LS_Bullet_XML.Get_BulletName1(kind, level);
    auto picture = pine::Sprite::fromFrame(name1);
    picture->setPosition(head);
    if (!battery.Is_NotRotate) picture->setRotation(angle);
    picture->setWarmTurns(true);  // the next shots fly at nearby angles
    if (ALL_LS_Bullet_XML.Get_BulletDH(kind, level)) {
        auto& frames = pine::FrameCache::shared();
        picture->runAction(
            pine::animate({frames.frameOrPlaceholder(name1),
                           frames.frameOrPlaceholder(ALL_LS_Bullet_XML.Get_BulletName2(kind, level))},
                          0.05, true));
    }
    pine::Sprite* sprite = layer->add(std::move(picture), Bullet_Z);
    bullet->Bullet_Sprite = pine::Handle<pine::Sprite>(sprite->handle());

    bullet->Is_BOOM = ALL_LS_Bullet_XML.Get_BulletBoom(kind, level);
    bullet->Hit_Remove = ALL_LS_Bullet_XML.Get_BulletRemove(kind, level);
    bullet->Bullet_Speed = ALL_LS_Bullet_XML.Get_BulletSpeed(kind, level);
    bullet->Bullet_HitR = ALL_LS_Bullet_XML.Get_BulletHitR(kind, level);
    bullet->Is_Dead = false;
    bullet->Is_Show = true;
    bullet->Is_Live = true;
    bullet->Is_Move = true;

    if (battery.Fire_Type == Fire_ChuanTou) {
        bullet->Hit_Remove = false;
    } else if (battery.Fire_Type == Fire_ChiXu) {
        bullet->Is_ChiXu = true;
    } else if (battery.Fire_Type == Fire_ZhiXian) {
        bullet->MB_Type = 0;
        bullet->MB_Monster = 0;
        bullet->MB_Prop = 0;
    }

    if (bullet->Is_Rotate) {
        sprite->runAction(pine::repeatForever(pine::rotateBy(2.0, 1080.0f)));
    } else if (bullet->Is_ChiXu) {
        sprite->setAnchorPoint({0.5f, 0.0f});
        pine::Vec2 reach = head;
        if (bullet->MB_Type == 2) {
            if (const C_Prop* prop = World.Find_Prop(bullet->MB_Prop))
                if (const pine::Sprite* target = prop->Prop_Sprite.get()) reach = target->position();
        } else if (bullet->MB_Type == 1) {
            if (const C_Monster* monster = World.Find_Monster(bullet->MB_Monster))
                if (const pine::Sprite* target = monster->Monster_Sprite.get())
                    reach = target->position() +
                            pine::Vec2{0.0f, 0.1f * target->contentSize().height * target->scaleY()};
        }
        const float height = sprite->contentSize().height;
        if (height > 0.0f) sprite->setScaleY(Scale_Count(Apoint_Bpoint_Count(head, reach), height));
    }

    bullet->Is_NotEditor = battery.Battery_Editor != 0;
    bullet->MoveToMB(World, Clock.Pace());
    World.Bullet_Count += 1;
    bullet->Bullet_Num = World.Bullet_Count;
    World.Add_Bullet(std::move(bullet));
}

void C_Bullet_Fly::Bullet_UpDate(float dt) {
    // The hit boxes are gathered once: nothing moves a monster or takes it off the field while
    // bullets fly.
    World.Gather_Boxes(Bullet_Hit_Boxes);
    {
        const auto bullets = World.Bullets();
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            C_Bullet& bullet = *bullets[i];
            if (!bullet.Is_Flying()) continue;
            bullet.MoveToMB(World, Clock.Pace());
            if (!bullet.Is_ChiXu) {
                Bullet_Hit_Test(bullet, Bullet_Hit_Boxes);
                continue;
            }
            // A beam burns its target every frame by its damage per second.
            if (bullet.MB_Type == 1) {
                C_Monster* monster = World.Find_Monster(bullet.MB_Monster);
                if (!monster || monster->Is_Remove) continue;
                Monster_Damage(*monster, bullet.Bullet_ATK * dt);
                Buff_To_Them(Dice, nullptr, monster, bullet.Bullet_Buff, bullet.Battery_Level);
                if (!monster->Editor_Sprite) monster->Monster_Editor();
            } else if (bullet.MB_Type == 2) {
                C_Prop* prop = World.Find_Prop(bullet.MB_Prop);
                if (!prop || !prop->Prop_Sprite) continue;
                Prop_Damage(*prop, bullet.Bullet_ATK * dt);
                Buff_To_Them(Dice, prop, nullptr, bullet.Bullet_Buff, bullet.Battery_Level);
                if (!prop->Editor_Sprite) prop->Prop_Editor();
            }
        }
    }
    Bullet_Dead();
}

void C_Bullet_Fly::Bullet_Hit_Updata(C_Bullet& bullet) {
    std::vector<C_Monster_Box> boxes;
    World.Gather_Boxes(boxes);
    Bullet_Hit_Test(bullet, boxes);
}

// The record is kept on the target, not on the shot, so each monster answers for itself whether
// this serial has struck it.
bool C_Bullet_Fly::ChuanTouBullet_IsHit_TheMonst(const C_Monster& monster, const C_Bullet& bullet) const {
    return monster.Hit_Bullet_Has(bullet.Bullet_Num);
}

bool C_Bullet_Fly::ChuanTouBullet_IsHit_TheProp(const C_Prop& prop, const C_Bullet& bullet) const {
    return prop.Hit_Bullet_Has(bullet.Bullet_Num);
}

void C_Bullet_Fly::FanWei_Fire_HuiDiao(int batteryNum) {
    const C_Battery* battery = World.Find_Battery(batteryNum);
    if (!battery || battery->Battery_ID < 1 || battery->Battery_ID > Battery_Kinds) return;
    for (const auto& entry : World.Monsters()) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active() || !battery->Reaches(monster)) continue;
        Monster_Damage(monster, battery->Battery_ATK);
        Buff_To_Them(Dice, nullptr, &monster, battery->Battery_Buff, battery->Battery_Level);
        monster.Monster_Editor_Pic(battery->Battery_ID);
    }
    for (const auto& entry : World.Props()) {
        C_Prop& prop = *entry;
        if (!prop.Prop_Sprite || !battery->Reaches(prop)) continue;
        Prop_Damage(prop, battery->Battery_ATK);
        Buff_To_Them(Dice, &prop, nullptr, battery->Battery_Buff, battery->Battery_Level);
        prop.Prop_Editor_Pic(battery->Battery_ID);
    }
}

// Shots that left the field end here; the frame's sweep erases them with the finished ones.
void C_Bullet_Fly::Bullet_Dead() {
    for (const auto& bullet : World.Bullets())
        if (!bullet->Is_Finished() && bullet->Bullet_Out()) bullet->Bullet_Remove();
}

void C_Bullet_Fly::Monster_Dead_Bullet_Remove(C_Monster& monster) {
    const int serial = monster.Monster_Num;
    for (auto& entry : World.Bullets()) {
        C_Bullet& bullet = *entry;
        if (!bullet.Is_Flying() || bullet.MB_Type != 1 || bullet.MB_Monster != serial) continue;
        if (bullet.Hit_Remove) {
            if (bullet.Is_ChiXu) Beams.Beam_Lost(bullet);
            // Erased by the next Bullet_Dead, before anything reads the list again.
            bullet.Bullet_Remove();
        } else {
            bullet.MB_Lost();
        }
    }
    for (auto& battery : World.Batteries()) {
        if (battery->MB_Type == 1 && battery->MB_Monster == serial) {
            battery->MB_Type = 0;
            battery->MB_Monster = 0;
        }
    }
}

void C_Bullet_Fly::Prop_Dead_Bullet_Remove(C_Prop& prop) {
    const int serial = prop.Prop_Num;
    for (auto& entry : World.Bullets()) {
        C_Bullet& bullet = *entry;
        if (!bullet.Is_Flying() || bullet.MB_Prop != serial) continue;
        if (bullet.Is_ChiXu) Beams.Beam_Lost(bullet);
        bullet.Bullet_Remove();
    }
    for (auto& battery : World.Batteries()) {
        if (battery->MB_Type == 2 && battery->MB_Prop == serial) {
            battery->MB_Type = 0;
            battery->MB_Prop = 0;
        }
    }
    Target.Prop_Shots_Gone(serial);
}

void C_Bullet_Fly::Bullet_BOOM(pine::Vec2 point) {
    pine::Node* layer = Field.get();
    if (!layer) return;
    auto& cache = pine::FrameCache::shared();
    std::vector<pine::SpriteFramePtr> frames;
    char name[16];
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(name, sizeof name, "boom%d.png", k);
        frames.push_back(cache.frameOrPlaceholder(name));
    }
    auto picture = std::make_unique<pine::Sprite>(frames.front());
    picture->setPosition(point);
    picture->runAction(pine::sequence(pine::animate(std::move(frames), 0.05, false), pine::removeSelf()));
    layer->add(std::move(picture), Boom_Z);
}
