// A turret one level up: new head, new stats, new range circle. Beside the placement because
// building, the upgrade button, the upgrade card and preset turrets all come through here.

#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "data/C_XML_BatteryLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

void C_Battery::Level_Up() {
    if (Battery_Level > 2) return;
    Battery_Level += 1;

    pine::Sprite* old = Battery_Sprite.get();
    if (!old) return;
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
    pine::Sprite* headSprite = parent->add(std::move(head), 4);
    Battery_Sprite = pine::Handle<pine::Sprite>(headSprite->handle());

    Battery_ATK = static_cast<float>(ALL_LS_Battery_XML.Get_Battery_ATK(Battery_ID, Battery_Level));
    Battery_R = ALL_LS_Battery_XML.Get_Battery_R(Battery_ID, Battery_Level);
    Bullet_Num = ALL_LS_Battery_XML.Get_Battery_Bullet_Num(Battery_ID, Battery_Level);
    LevelUp_Gold = ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(Battery_ID, Battery_Level);
    CD_Time = ALL_LS_Battery_XML.Get_Battery_CDTime(Battery_ID, Battery_Level);
    Fire_Time = 0;

    if (Is_NotRotate) headSprite->runAction(pine::repeatForever(pine::rotateBy(2, 360)));
    if (Is_Fire_DH) {
        auto& frames = pine::FrameCache::shared();
        Fire_DH = {
            frames.frameOrPlaceholder(ALL_LS_Battery_XML.Get_Battery_Name_2(Battery_ID, Battery_Level)),
            frames.frameOrPlaceholder(name)};
    }
    C_Fight::Battery_FanWei_Show(*this);
    if (Battery_Level == 3) {
        if (pine::Sprite* badge = LevelUp_Sprite.get()) badge->setVisible(false);
    }
    if (MB_Type != 0 && !Is_NotRotate && Fire_Type != 1) Battery_XuanZhuan();
}
