#include "battle/C_MB_Target.h"

#include "battle/C_Battle_World.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"

void C_MB_Target::Marker_Remove() {
    if (pine::Sprite* marker = MB_Sprite_.get()) marker->removeFromParent();
    MB_Sprite_.reset();
}

// On top of the target's picture; it goes with the picture.
void C_MB_Target::Marker_Show(pine::Sprite& picture, float scale) {
    Marker_Remove();
    auto marker = pine::Sprite::fromFile("Help_Num/MB_Tu.png");
    const pine::Size size = picture.contentSize();
    marker->setPosition(size.width / 2.0f, size.height);
    marker->setScale(scale);
    MB_Sprite_ = pine::Handle<pine::Sprite>(picture.add(std::move(marker), 0)->handle());
}

void C_MB_Target::clear(C_Battle_World& world) {
    Marker_Remove();
    for (auto& monster : world.Monsters()) monster->Monster_Chouse = false;
    for (auto& prop : world.Props()) prop->Prop_Chouse = false;
    MB_Monster_ = 0;
    MB_Prop_ = 0;
    MB_Num_ = -1;
    MB_Prop_True_ = false;
}

void C_MB_Target::Choose_Monster(C_Battle_World& world, C_Monster& monster, float scale) {
    clear(world);
    MB_Num_ = monster.Monster_Num;
    monster.Monster_Chouse = true;
    MB_Monster_ = monster.Monster_Num;
    if (pine::Sprite* picture = monster.Monster_Sprite.get()) Marker_Show(*picture, scale);
}

void C_MB_Target::Choose_Prop(C_Battle_World& world, C_Prop& prop) {
    clear(world);
    MB_Prop_True_ = true;
    MB_Num_ = prop.Prop_Num;
    prop.Prop_Chouse = true;
    MB_Prop_ = prop.Prop_Num;
    if (pine::Sprite* picture = prop.Prop_Sprite.get()) Marker_Show(*picture, 1.0f);
}

void C_MB_Target::Monster_Gone(const C_Monster& monster) {
    if (monster.Monster_Chouse) {
        Marker_Remove();
        MB_Monster_ = 0;
        MB_Num_ = 0;
    } else if (MB_Num_ > 0 && !MB_Prop_True_ && MB_Num_ == monster.Monster_Num) {
        Marker_Remove();
        MB_Num_ = -1;
    }
    if (MB_Monster_ == monster.Monster_Num) MB_Monster_ = 0;
}

void C_MB_Target::Prop_Gone(C_Prop& prop) {
    if (MB_Prop_ == prop.Prop_Num) {
        Marker_Remove();
        MB_Prop_ = 0;
        MB_Num_ = 0;
    } else if (MB_Num_ > 0 && MB_Prop_True_ && MB_Num_ == prop.Prop_Num) {
        Marker_Remove();
        MB_Num_ = -1;
    }
    if (prop.Prop_Chouse) {
        prop.Prop_Chouse = false;
        MB_Prop_ = 0;
    }
}

C_Monster* C_MB_Target::Monster(const C_Battle_World& world) const {
    return world.Find_Monster(MB_Monster_);
}

C_Prop* C_MB_Target::Prop(const C_Battle_World& world) const {
    return world.Find_Prop(MB_Prop_);
}
