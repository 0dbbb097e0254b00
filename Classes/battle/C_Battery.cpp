#include "battle/C_Battery.h"

#include <cmath>

#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/GeometryHelpers.h"
#include "pine/Actions.h"

namespace {
constexpr double Fire_DH_Delay = 0.05;
}

pine::Vec2 C_Battery::Head_Point() const {
    const pine::Sprite* head = Battery_Sprite.get();
    return head ? head->position() : pine::Vec2{};
}

void C_Battery::Battery_XuanZhuan() {
    const C_Fight* fight = C_Fight::GetFightThis();
    if (!fight) return;
    pine::Vec2 point;
    if (MB_Type == 1) {
        const C_Monster* monster = fight->Find_Monster(MB_Monster);
        const pine::Sprite* picture = monster ? monster->Monster_Sprite.get() : nullptr;
        if (!picture) return;
        point = picture->position();
    } else if (MB_Type == 2) {
        const C_Prop* prop = fight->Find_Prop(MB_Prop);
        const pine::Sprite* picture = prop ? prop->Prop_Sprite.get() : nullptr;
        if (!picture) return;
        point = picture->position();
    } else {
        return;
    }
    if (Battery_ID == Battery_Never_Aims) return;
    if (Is_NotRotate)
        Battery_Bullet_NotRemove_XuanZhuan(point);
    else
        Battery_XuanZhuan_2(point);
}

float C_Battery::Battery_XuanZhuan_2(pine::Vec2 point) {
    const float angle = Apoint_Bpoint_AnlgeCount(Head_Point(), point);
    if (std::isnan(angle)) return Battery_Angle;
    if (pine::Sprite* head = Battery_Sprite.get()) head->setRotation(angle);
    Battery_Angle = angle;
    return angle;
}

float C_Battery::Battery_Bullet_NotRemove_XuanZhuan(pine::Vec2 point) {
    const float angle = Apoint_Bpoint_AnlgeCount(Head_Point(), point);
    if (std::isnan(angle)) return Battery_Angle;
    Battery_Angle = angle;
    return angle;
}

void C_Battery::Fire_DH_Play() {
    pine::Sprite* head = Battery_Sprite.get();
    if (!head) return;
    head->stopAllActions();
    if (!Fire_DH.empty()) head->runAction(pine::animate(Fire_DH, Fire_DH_Delay, false));
}

void C_Battery::Dump(pine::JsonWriter& json) const {
    const pine::Vec2 at = Head_Point();
    json.beginObject();
    json.key("Battery_Num").value(Battery_Num);
    json.key("Battery_ID").value(Battery_ID);
    json.key("Battery_Level").value(Battery_Level);
    json.key("Fire_Type").value(Fire_Type);
    json.key("Bullet_Num").value(Bullet_Num);
    json.key("Battery_Buff").value(Battery_Buff);
    json.key("MB_Type").value(MB_Type);
    json.key("MB_Monster").value(MB_Monster);
    json.key("MB_Prop").value(MB_Prop);
    json.key("Battery_ATK").value(Battery_ATK);
    json.key("Battery_R").value(Battery_R);
    json.key("Battery_Angle").value(Battery_Angle);
    json.key("Fire_Time").value(Fire_Time);
    json.key("CD_Time").value(CD_Time);
    json.key("LevelUp_Gold").value(LevelUp_Gold);
    json.key("Is_Follow").value(Is_Follow);
    json.key("Is_NotRotate").value(Is_NotRotate);
    json.key("Is_Rotate_Bullet").value(Is_Rotate_Bullet);
    json.key("Is_Fire_DH").value(Is_Fire_DH);
    json.key("Is_Live").value(Is_Live);
    json.key("x").value(at.x);
    json.key("y").value(at.y);
    json.endObject();
}
