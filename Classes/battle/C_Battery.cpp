#include "battle/C_Battery.h"

#include <cmath>

#include "battle/C_Battle_World.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/GeometryHelpers.h"
#include "data/C_XML_BatteryLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

namespace {
constexpr double Fire_DH_Delay = 0.05;
}

bool C_Battery::Reaches(const C_Monster& monster) const {
    if (!monster.Is_Active()) return false;
    const pine::Sprite* picture = monster.Monster_Sprite.get();
    if (!picture) return false;
    const float w = picture->contentSize().width * picture->scaleX();
    const float h = picture->contentSize().height * picture->scaleY();
    const pine::Vec2 aim = C_Monster::Body_Centre(*picture);
    const double d = static_cast<double>(Apoint_Bpoint_Count(Head_Point(), aim));
    const double r = static_cast<double>(Battery_R);
    return d <= r + static_cast<double>(w) / 2.0 || d <= r + static_cast<double>(h) / 2.0;
}

bool C_Battery::Reaches(const C_Prop& prop) const {
    const double d = static_cast<double>(Apoint_Bpoint_Count(Head_Point(), prop.Prop_Point));
    const double r = static_cast<double>(Battery_R);
    return d <= r + static_cast<double>(prop.Prop_HitW) || d <= r + static_cast<double>(prop.Prop_HitH);
}

// Gives the default point once the head is gone, so callers need no check of their own.
pine::Vec2 C_Battery::Head_Point() const {
    const pine::Sprite* head = Battery_Sprite.get();
    return head ? head->position() : pine::Vec2{};
}

void C_Battery::Battery_XuanZhuan(const C_Battle_World& world) {
    pine::Vec2 point;
    if (MB_Type == 1) {
        // The target may have left the battle since it was chosen. The turret then keeps its last
        // angle.
        const C_Monster* monster = world.Find_Monster(MB_Monster);
        const pine::Sprite* picture = monster ? monster->Monster_Sprite.get() : nullptr;
        if (!picture) return;
        point = picture->position();
    } else if (MB_Type == 2) {
        const C_Prop* prop = world.Find_Prop(MB_Prop);
        const pine::Sprite* picture = prop ? prop->Prop_Sprite.get() : nullptr;
        if (!picture) return;
        point = picture->position();
    } else {
        return;
    }
    if (Battery_ID == Battery_Never_Aims) return;
    // Heads that spin all the time must not be turned towards the target, so for them only the
    // angle is stored.
    if (Is_NotRotate)
        Battery_Bullet_NotRemove_XuanZhuan(point);
    else
        Battery_XuanZhuan_2(point);
}

float C_Battery::Battery_XuanZhuan_2(pine::Vec2 point) {
    const float angle = Apoint_Bpoint_AnlgeCount(Head_Point(), point);
    // Without a usable angle the last one stands, so neither the sprite nor the stored value takes
    // on NaN.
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
    // A new shot cuts off the animation of the one before, so two never run on the head together.
    head->stopAllActions();
    if (!Fire_DH.empty()) head->runAction(pine::animate(Fire_DH, Fire_DH_Delay, false));
}

void C_Battery::FanWei_Show() {
    pine::Sprite* head = Battery_Sprite.get();
    if (!head) return;
    auto circle = pine::Sprite::fromFile("Help_Num/Fire_FanWei.png");
    circle->setPosition(head->contentSize().width / 2, head->contentSize().height / 2);
    // The picture is at its own size for a range of 150, so a range of 225 scales it by 1.5.
    circle->setScale(Battery_R / 150.0f);
    circle->setVisible(false);
    // As a child of the head the circle moves and disappears with it, and the handle keeps it
    // reachable for showing later.
    FanWei_Sprite = pine::Handle<pine::Sprite>(head->add(std::move(circle), -1)->handle());
}

void C_Battery::Level_Up(const C_Battle_World& world) {
    // Level 3 is the top, so a further call changes nothing.
    if (Battery_Level > 2) return;
    Battery_Level += 1;

    pine::Sprite* old = Battery_Sprite.get();
    if (!old) return;
    // Position and parent are read before the old head is removed, since it may no longer exist
    // afterwards.
    const pine::Vec2 position = old->position();
    pine::Node* parent = old->parent();
    if (!Fire_DH.empty()) {
        old->stopAllActions();
        Fire_DH.clear();
    }
    // The old range circle goes with the old head.
    old->removeFromParent();
    FanWei_Sprite.reset();
    Battery_Sprite.reset();
    if (!parent) return;

    const std::string& name = ALL_LS_Battery_XML.Get_Battery_Name(Battery_ID, Battery_Level);
    auto head = pine::Sprite::fromFrame(name);
    head->setPosition(position);
    head->setRotation(0);
    head->setWarmTurns(true);
    pine::Sprite* headSprite = parent->add(std::move(head), 4);
    Battery_Sprite = pine::Handle<pine::Sprite>(headSprite->handle());

    // The figures are read from the table for the new level, replacing the old ones rather than
    // adding to them.
    Battery_ATK = static_cast<float>(ALL_LS_Battery_XML.Get_Battery_ATK(Battery_ID, Battery_Level));
    Battery_R = ALL_LS_Battery_XML.Get_Battery_R(Battery_ID, Battery_Level);
    Bullet_Num = ALL_LS_Battery_XML.Get_Battery_Bullet_Num(Battery_ID, Battery_Level);
    LevelUp_Gold = ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(Battery_ID, Battery_Level);
    CD_Time = ALL_LS_Battery_XML.Get_Battery_CDTime(Battery_ID, Battery_Level);
    Fire_Time = 0;

    // The endless spin, one turn in 2 seconds, ran on the old head and has to be started again on
    // the new one.
    if (Is_NotRotate) headSprite->runAction(pine::repeatForever(pine::rotateBy(2, 360)));
    if (Is_Fire_DH) {
        auto& frames = pine::FrameCache::shared();
        // The firing frame comes first and the resting picture last, so the head looks normal
        // again after a shot.
        Fire_DH = {
            frames.frameOrPlaceholder(ALL_LS_Battery_XML.Get_Battery_Name_2(Battery_ID, Battery_Level)),
            frames.frameOrPlaceholder(name)};
    }
    // Has to follow the new range and the new head, as it takes its scale from one and its parent
    // from the other.
    FanWei_Show();
    if (Battery_Level == 3) {
        if (pine::Sprite* badge = LevelUp_Sprite.get()) badge->setVisible(false);
    }
    // The new head starts at rotation 0. Aiming right away keeps it from facing the wrong way
    // while it has a target.
    if (MB_Type != 0 && !Is_NotRotate && Fire_Type != Fire_FanWei) Battery_XuanZhuan(world);
}

// Pictures go, actions with them; the pending area blast is the battle's and goes by its tag.
void C_Battery::Sell(pine::Node& battle) {
    // The circle comes before the head it hangs on. Each handle is reset even when its sprite is
    // already gone.
    for (pine::Handle<pine::Sprite>* picture :
         {&LevelUp_Sprite, &FanWei_Sprite, &Battery_DiTu, &Battery_Sprite}) {
        if (pine::Sprite* s = picture->get()) {
            s->stopAllActions();
            s->removeFromParent();
        }
        picture->reset();
    }
    Fire_DH.clear();
    battle.stopActionByTag(FanWei_Tag);
    // With type 0 the aiming method returns before looking anything up. The object itself stays,
    // marked as sold.
    MB_Type = 0;
    MB_Monster = 0;
    MB_Prop = 0;
    Is_Sold = true;
}

void C_Battery::Dump(pine::JsonWriter& json) const {
    // After a sale there is no head, so x and y show the default point instead of the turret's old
    // place.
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
