#include "battle/C_Bullet.h"

#include <cmath>

#include "battle/C_Battle_World.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/GeometryHelpers.h"

namespace {

// Where a beam turns to on a monster: its feet raised by a tenth of its drawn height.
pine::Vec2 Beam_Aim_Point(const pine::Sprite& monster) {
    const pine::Vec2 p = monster.position();
    return {p.x, p.y + 0.1f * monster.contentSize().height * monster.scaleY()};
}

}  // namespace

pine::Vec2 C_Bullet::Position() const {
    const pine::Sprite* sprite = Bullet_Sprite.get();
    return sprite ? sprite->position() : pine::Vec2{};
}

// Angles run clockwise from up, so sine gives x and cosine gives y. For example speed 10 at 270
// degrees is first reduced to -90 and gives a step of (-10, 0).
void C_Bullet::Speed_Count(float speed, float angle, float& stepX, float& stepY) {
    while (angle > 180.0f) angle -= 360.0f;
    while (angle <= -180.0f) angle += 360.0f;
    const double radians = static_cast<double>(angle) * 3.14159265 / 180.0;
    stepX = static_cast<float>(static_cast<double>(speed) * std::sin(radians));
    stepY = static_cast<float>(static_cast<double>(speed) * std::cos(radians));
}

void C_Bullet::Step_Toward(pine::Vec2 target, float pace) {
    const float angle = Apoint_Bpoint_AnlgeCount(Position(), target);
    // On the target itself there is no direction: keep flying the way it was.
    if (!std::isnan(angle)) Bullet_Angle = angle;
    Speed_Count(Bullet_Speed * pace, Bullet_Angle, Speed_X, Speed_Y);
    Step_Pace = pace;
}

void C_Bullet::Step_Rescale(float pace) {
    if (pace == Step_Pace) return;
    // A step worked out for a stopped clock has no direction left to rescale: work it out anew.
    if (Step_Pace == 0.0f) {
        Speed_Count(Bullet_Speed * pace, Bullet_Angle, Speed_X, Speed_Y);
    } else {
        const float factor = pace / Step_Pace;
        Speed_X *= factor;
        Speed_Y *= factor;
    }
    Step_Pace = pace;
}

void C_Bullet::MoveToMB(const C_Battle_World& world, float pace) {
    if (Is_ChiXu) {
        Bullet_XuanZhuan(world);
        return;
    }
    pine::Sprite* sprite = Bullet_Sprite.get();
    if (!sprite) return;
    // A target erased without telling its bullets is let go of like one that died.
    if (MB_Type == 1 && !world.Find_Monster(MB_Monster)) MB_Lost();
    if (MB_Type == 2 && !world.Find_Prop(MB_Prop)) MB_Lost();

    if (MB_Type == 1) {
        const C_Monster* monster = world.Find_Monster(MB_Monster);
        const pine::Sprite* picture =
            monster && monster->Is_Active() ? monster->Monster_Sprite.get() : nullptr;
        if (!picture) return;
        if (Hit_Remove) {
            // Homing: a fresh aim every frame.
            Step_Toward(picture->position(), pace);
        } else if (Speed_X == Bullet_Step_Unset) {
            Step_Toward(picture->position(), 1.0f);
            Step_Rescale(pace);
        } else {
            Step_Rescale(pace);
        }
    } else if (MB_Type == 2) {
        const C_Prop* prop = world.Find_Prop(MB_Prop);
        const pine::Sprite* picture = prop ? prop->Prop_Sprite.get() : nullptr;
        if (!picture) return;
        Step_Toward(picture->position(), pace);
    } else {
        if (Speed_X == Bullet_Step_Unset) {
            Speed_Count(Bullet_Speed, Bullet_Angle, Speed_X, Speed_Y);
            Step_Pace = 1.0f;
        }
        Step_Rescale(pace);
    }
    sprite->setPosition(sprite->position() + pine::Vec2{Speed_X, Speed_Y});
}

// Compares two boxes axis by axis, the shot counting as a square that reaches Bullet_HitR each
// way. With Bullet_HitR 10 and Monster_HitW 20, centres up to 30 apart in x overlap; touching
// edges count as a hit.
bool C_Bullet::Hit_Monster(const C_Monster& monster) const {
    const pine::Sprite* picture = monster.Monster_Sprite.get();
    if (!picture || !Bullet_Sprite) return false;
    const pine::Vec2 centre = C_Monster::Body_Centre(*picture);
    const pine::Vec2 b = Position();
    return My_abs_Float(centre.x - b.x) <= Bullet_HitR + monster.Monster_HitW &&
           My_abs_Float(centre.y - b.y) <= Bullet_HitR + monster.Monster_HitH;
}

bool C_Bullet::Hit_Prop(const C_Prop& prop) const {
    const pine::Sprite* picture = prop.Prop_Sprite.get();
    if (!picture || !Bullet_Sprite) return false;
    const pine::Vec2 p = picture->position();
    const pine::Vec2 b = Position();
    return My_abs_Float(p.x - b.x) <= Bullet_HitR + prop.Prop_HitW &&
           My_abs_Float(p.y - b.y) <= Bullet_HitR + prop.Prop_HitH;
}

bool C_Bullet::Bullet_Out() const {
    const pine::Vec2 b = Position();
    const float r = Bullet_HitR;
    // The radius is added on all four sides, so with a radius of 10 the shot is out beyond x 800
    // on the right but only below x -20 on the left.
    return b.x + r > 810.0f || b.x + r < -10.0f || b.y + r > 490.0f || b.y + r < -10.0f;
}

// Sets the three flags so that Is_Finished holds and Is_Flying does not. A second call does no
// harm, since the handle is empty by then.
void C_Bullet::Bullet_Remove() {
    Is_Dead = true;
    Is_Show = false;
    Is_Live = false;
    if (pine::Sprite* sprite = Bullet_Sprite.get()) sprite->removeFromParent();
    Bullet_Sprite.reset();
}

float C_Bullet::Bullet_XuanZhuan_2(pine::Vec2 point) {
    pine::Sprite* sprite = Bullet_Sprite.get();
    if (!sprite) return 0.0f;
    const float angle = Apoint_Bpoint_AnlgeCount(sprite->position(), point);
    if (std::isnan(angle)) return sprite->rotation();
    sprite->setRotation(angle);
    return angle;
}

void C_Bullet::Bullet_XuanZhuan(const C_Battle_World& world) {
    pine::Sprite* sprite = Bullet_Sprite.get();
    if (!sprite) return;
    pine::Vec2 reach;
    if (MB_Type == 1) {
        const C_Monster* monster = world.Find_Monster(MB_Monster);
        const pine::Sprite* picture =
            monster && monster->Is_Active() ? monster->Monster_Sprite.get() : nullptr;
        if (!picture) return;
        Bullet_XuanZhuan_2(Beam_Aim_Point(*picture));
        const pine::Vec2 feet = picture->position();
        reach = {feet.x, feet.y + 0.1f * picture->contentSize().height};
    } else if (MB_Type == 2) {
        const C_Prop* prop = world.Find_Prop(MB_Prop);
        const pine::Sprite* picture = prop ? prop->Prop_Sprite.get() : nullptr;
        if (!picture) return;
        reach = picture->position();
        Bullet_XuanZhuan_2(reach);
    } else {
        return;
    }
    const float height = sprite->contentSize().height;
    // Only the height is stretched, so the beam keeps its width. A picture without height is left
    // unscaled, since there is nothing to measure the distance against.
    if (height > 0.0f) sprite->setScaleY(Scale_Count(Apoint_Bpoint_Count(sprite->position(), reach), height));
}

void C_Bullet::MB_Lost() {
    // It keeps its step; one never taken follows the last angle.
    MB_Type = 0;
    // Both serials are cleared along with the type, because Prop_Dead_Bullet_Remove matches shots
    // on MB_Prop alone.
    MB_Monster = 0;
    MB_Prop = 0;
}

void C_Bullet::Dump(pine::JsonWriter& json) const {
    const pine::Vec2 at = Position();
    json.beginObject();
    json.key("Bullet_Num").value(Bullet_Num);
    json.key("Battery_ID").value(Battery_ID);
    json.key("Battery_Level").value(Battery_Level);
    json.key("Battery_Num").value(Battery_Num);
    json.key("MB_Type").value(MB_Type);
    json.key("MB_Monster").value(MB_Monster);
    json.key("MB_Prop").value(MB_Prop);
    json.key("Bullet_ATK").value(Bullet_ATK);
    json.key("Bullet_Angle").value(Bullet_Angle);
    json.key("Speed_X").value(Speed_X);
    json.key("Speed_Y").value(Speed_Y);
    json.key("Hit_Remove").value(Hit_Remove);
    json.key("Is_Live").value(Is_Live);
    json.key("Is_Show").value(Is_Show);
    json.key("Is_Dead").value(Is_Dead);
    json.key("Is_ChiXu").value(Is_ChiXu);
    json.key("Step_Pace").value(Step_Pace);
    json.key("x").value(at.x);
    json.key("y").value(at.y);
    json.endObject();
}
