#include "battle/RefusedTap.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Build_Menu.h"
#include "battle/C_Kard_Bar.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "pine/Actions.h"

namespace {

constexpr int kReasonZ = 30;

// Shown, and a tap there would press it if it could.
bool Refused_At(const ImageButton& button, pine::Vec2 window) {
    const pine::MenuItem* item = button.item.get();
    return item && item->isVisibleInTree() && !button.isTouchEnabled() && item->hitTest(window);
}

}  // namespace

void RefusedTap::Say(const ImageButton& button, const char* reason) const {
    GameSound::play(GameSound::kRefused);
    pine::Node* ui = In.UI.get();
    const pine::MenuItem* item = button.item.get();
    if (!ui || !item) return;
    ui->removeChildByTag(kReasonTag);
    auto tip = pine::Sprite::fromFile(reason);
    const pine::Vec2 at = ui->toNodeSpace(item->parent()->toWorldSpace(item->position()));
    const float half = tip->contentSize().width / 2;
    // Under the bar's buttons, above the field's; inside the screen either way.
    const float y = at.y > 400 ? at.y - 52 : at.y + 44;
    tip->setPosition(std::clamp(at.x, half + 4, 796 - half), std::min(y, 400.0f));
    tip->runAction(pine::sequence(pine::delay(1.5), pine::fadeOut(0.3), pine::removeSelf()));
    ui->add(std::move(tip), kReasonZ, kReasonTag);
}

bool RefusedTap::Check(pine::Vec2 window) const {
    if (In.State.Is_Over() || In.Clock.Is_Paused()) return false;
    if (Refused_At(In.Kards.MiMi_BTN(), window) && ALL_MiMiKard_Num <= 0) {
        Say(In.Kards.MiMi_BTN(), "NewUser/Why_No_Card.png");
        return true;
    }
    if (ALL_MoShi != 3 && Refused_At(In.Kards.XiuFu_BTN(), window) && ALL_XiuFuKard_Num <= 0) {
        Say(In.Kards.XiuFu_BTN(), "NewUser/Why_No_Card.png");
        return true;
    }
    if (In.Build.Is_Battery_Creat()) {
        for (std::size_t j = 0; j < In.Build.Battery_BTN.size(); ++j) {
            const int kind = In.Build.Battery_BTN_ID()[j];
            if (kind < 1 || kind > Battery_Kinds || !Refused_At(In.Build.Battery_BTN[j], window)) continue;
            if (In.State.Gold() >= In.Price[static_cast<std::size_t>(kind)]) continue;
            Say(In.Build.Battery_BTN[j], "NewUser/Why_No_Gold.png");
            return true;
        }
    }
    if (In.Build.Is_Operation() && Refused_At(In.Build.LevelUp_BTN, window)) {
        const C_Battery* turret = In.World.Find_Battery(In.Build.Operation_Num());
        if (turret && turret->Battery_Level < 3 &&
            In.State.Gold() <
                ALL_LS_Battery_XML.Get_Battery_LevelUp_Gold(turret->Battery_ID, turret->Battery_Level)) {
            Say(In.Build.LevelUp_BTN, "NewUser/Why_No_Gold.png");
            return true;
        }
    }
    return false;
}
