// What destroyed props pay beyond their gold (time, cards, the cleared banner), the prop as a
// forced target, and the new turret kind an adventure level unlocks before its victory.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/ColorLayer.h"

namespace {

// Handles what a destroyed prop gives besides gold, and the unlocking of turret kinds. A destroyed
// prop may add time or roll for a card; a won card is saved first and then shown in a window that
// pauses the battle until Kard_Dismiss closes it. Battery_Open works alike before a victory: when
// it returns true its window is up, and Battery_Open_Dismiss goes on to Victory. FireToProp moves
// the turrets onto a tapped prop or off it again.
constexpr int Reward_Z = 18;
constexpr float Prop_Time_Bonus = 5.0f;
constexpr int Cards_For_TiaoZhan = 20;
// Marks the closing flight of the card, so Kard_Dismiss can tell it from the card's other actions.
constexpr int Kard_Fly_Tag = 4301;
constexpr const char* kOpenSound = "Music/Sound_Open.mp3";

// Card ids start at 1 and the table at 0. The caller has to check the range first: id 0 would wrap
// round to a huge index.
bool Card_Owned(int id) {
    return ALL_Monster_Open[static_cast<std::size_t>(id - 1)];
}

}  // namespace

// --- the prop as forced target ---------------------------------------------------------------

void C_Fight::FireToProp(int serial) {
    // Tapping a prop marks it, tapping it again takes the mark off, and a serial with no visible
    // prop just clears the target.
    C_Prop* prop = Find_Prop(serial);
    if (!prop || !prop->Prop_Sprite) {
        Target.clear(World);
        return;
    }
    if (prop->Prop_Chouse) {
        Target.clear(World);
        for (auto& battery : Battery_List) {
            if (battery->MB_Type == 2) {
                battery->MB_Type = 0;
                battery->MB_Prop = 0;
            }
        }
        return;
    }
    Target.Choose_Prop(World, *prop);

    for (auto& entry : Battery_List) {
        C_Battery& battery = *entry;
        if (!battery.Is_Live) continue;
        // Turrets within reach switch to the prop even if they were firing at a monster. Those out
        // of reach drop an earlier prop target but keep a monster.
        if (Battery_Fire_PD_Prop(battery, *prop)) {
            battery.MB_Type = 2;
            battery.MB_Prop = serial;
            battery.MB_Monster = 0;
            if (!battery.Is_NotRotate && battery.Fire_Type != Fire_FanWei) battery.Battery_XuanZhuan(World);
        } else if (battery.MB_Type == 2) {
            battery.MB_Type = 0;
            battery.MB_Prop = 0;
        }
    }
}

// --- destruction rewards ---------------------------------------------------------------------

void C_Fight::Prop_Dead_Time(const C_Prop& prop) {
    // The layer matters only for the pop-up; the five seconds are added without it too. The pop-up
    // starts half a width to the right of the picture's position, or at Prop_Point if the picture
    // is gone.
    if (pine::Node* layer = Game_Layer.get()) {
        pine::Vec2 at = prop.Prop_Point;
        if (const pine::Sprite* picture = prop.Prop_Sprite.get()) {
            at = picture->position();
            at.x += picture->contentSize().width / 2.0f;
        }
        C_GetGold::PopUp(World, *layer, at, -1);
    }
    Boss_Time += Prop_Time_Bonus;
}

// Rolls for a card the player does not own yet, and first checks whether the collection now opens
// the challenge. As that check comes before the roll, a 20th card won here takes effect at the
// next call. Once ALL_TiaoZhan_Open is set, props drop no more cards.
void C_Fight::Prop_Dead_KardGet(const C_Prop& prop) {
    if (ALL_TiaoZhan_Open) return;
    if (std::all_of(ALL_Monster_Open.begin(), ALL_Monster_Open.begin() + Cards_For_TiaoZhan,
                    [](bool open) { return open; })) {
        ALL_TiaoZhan_Open = true;
        ALL_ZhangJie = 4;
        C_SaveData::Save_Value(ALL_ZhangJie);
        C_SaveData::Save_Value(ALL_TiaoZhan_Open);
        C_SaveData::Flush();
    }

    // The roll runs from 0 to 99. With Prop_Kard at 0.25 the values 0 to 24 win, a chance of 25 in
    // 100; 0 never wins and 1 always does.
    const long roll = lrand48() % 100;
    if (roll >= static_cast<long>(prop.Prop_Kard * 100.0f)) return;

    // Ids beyond the collection are level-file mistakes; they never drop.
    std::vector<int> candidates;
    // Owned cards are left out before the draw, so a winning roll is not wasted on a duplicate. An
    // id listed twice in the level data gets twice the chance.
    for (const int id : prop.Prop_KardID)
        if (id > 0 && id <= ALL_MonsterKard_Count && !Card_Owned(id)) candidates.push_back(id);
    if (candidates.empty()) return;
    const int id = candidates[static_cast<std::size_t>(lrand48() % static_cast<long>(candidates.size()))];

    // Owned at once: leaving the battle with the window up keeps the card.
    ALL_Monster_Open[static_cast<std::size_t>(id - 1)] = true;
    ALL_Monster_OpenNum += 1;
    C_SaveData::GetMonsterKard_Save(id - 1);
    Kard_Get_ID = id;

    // An ending already under way owns the screen and the taps: the card is kept, unshown.
    pine::Node* layer = Game_Layer.get();
    if (Is_Over || !layer) return;

    GameSound::play(kOpenSound);
    // Also read by Prop_Update, which skips the card roll while the window is open. The pause
    // button is switched off so that the battle cannot be resumed behind the window.
    Is_Kard_Get = true;
    if (!Is_Pause) Menu_Pause();
    Pause_BTN.setTouchEnabled(false);

    auto window = std::make_unique<pine::Node>();
    // One node holds both the dark layer and the card, so removing it clears the whole window.
    // Kard_Sprite is kept apart because only the card grows and flies.
    pine::Node* w = layer->add(std::move(window), Reward_Z);
    Kard_Node = pine::Handle<pine::Node>(w->handle());
    w->add(std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f}), 0);

    auto frame = pine::Sprite::fromFrame("Kard_DiKuang.png");
    frame->setPosition(400.0f, 210.0f);
    frame->setScale(0.0f);
    // Caption, shine and picture are children of the card, so this one action makes them grow with
    // it from nothing to full size in a second.
    frame->runAction(pine::scaleTo(1.0, 1.0f));
    pine::Sprite* card = w->add(std::move(frame), 1);
    Kard_Sprite = pine::Handle<pine::Sprite>(card->handle());

    auto caption = pine::Sprite::fromFile("OutSide/Get_MonsterKard.png");
    caption->setAnchorPoint({0.5f, 0.0f});
    caption->setPosition(41.0f, 85.0f);
    card->add(std::move(caption), 1);
    auto shine = pine::Sprite::fromFile("OutSide/GetKard_Editor.png");
    shine->setPosition(41.0f, 41.0f);
    shine->runAction(pine::repeatForever(pine::rotateBy(3.0, 360.0f)));
    card->add(std::move(shine), -1);
    auto picture = pine::Sprite::fromFrame("Kard_" + std::to_string(id) + ".png");
    picture->setPosition(41.0f, 41.0f);
    card->add(std::move(picture), 1);
}

// Starts the closing flight, and the window itself goes only when the flight ends. Without a card
// the clean-up runs at once, as the pause would otherwise never be lifted.
void C_Fight::Kard_Dismiss() {
    pine::Sprite* card = Kard_Sprite.get();
    if (!card) {
        Prop_GetKard_HuiDiao(*this);
        return;
    }
    // A second tap while the card flies changes nothing.
    if (card->actionByTag(Kard_Fly_Tag)) return;
    // The opening growth may still be running and would pull the scale up while the flight shrinks
    // it.
    card->stopAllActions();
    card->runAction(
        pine::tagged(pine::sequence(pine::spawn(pine::moveTo(1.0, {0.0f, 0.0f}), pine::scaleTo(1.0, 0.0f)),
                                    pine::callFunc([this](pine::Node& node) { Prop_GetKard_HuiDiao(node); })),
                     Kard_Fly_Tag));
}

// Ends the card window and resumes play. If the battle has been decided meanwhile, the pause and
// the disabled button are left to the ending.
void C_Fight::Prop_GetKard_HuiDiao(pine::Node&) {
    Is_Kard_Get = false;
    if (Is_Pause && !Is_Over) Menu_UnPause();
    if (!Is_Over) Pause_BTN.setTouchEnabled(true);
    if (pine::Node* window = Kard_Node.get()) window->removeFromParent();
    Kard_Node.reset();
    Kard_Sprite.reset();
}

// --- every prop of an adventure level gone -----------------------------------------------------

void C_Fight::Prop_Clear_Show() {
    // Saved before the banner plays: leaving within its 2.4 s must not lose the record.
    C_SaveData::PropClear_Save(ALL_ZhangJie_Num, ALL_GuanQia_Num);
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    auto banner = pine::Sprite::fromFile("OutSide/PropClear.png");
    banner->setPosition(400.0f, 150.0f);
    banner->runAction(pine::sequence(pine::delay(2.0), pine::moveTo(0.2, {0.0f, 0.0f}),
                                     pine::scaleTo(0.2, 0.0f), pine::removeSelf()));
    layer->add(std::move(banner), Reward_Z);
}

// --- new turret kinds ----------------------------------------------------------------------------

int C_Fight::Battery_Open_Kind(int chapter, int level) {
    // Returns the turret kind a level unlocks, or 0 for none. The chapters join without gaps:
    // levels 2 to 5 of chapter 1 give kinds 3 to 6, chapter 2 gives 7 to 12 and chapter 3 gives 13
    // to 18.
    switch (chapter) {
        case 1:
            return level >= 2 && level <= 5 ? level + 1 : 0;
        case 2:
            return level >= 1 && level <= 6 ? level + 6 : 0;
        case 3:
            return level >= 1 && level <= 6 ? level + 12 : 0;
        default:
            return 0;
    }
}

// Returns true when a window was opened and the victory has to wait for it. ALL_BatteryOpen_Num
// holds the highest kind so far, so replaying an earlier level returns false and changes nothing.
bool C_Fight::Battery_Open() {
    if (ALL_MoShi != 2) return false;
    const int kind = Battery_Open_Kind(ALL_ZhangJie_Num, ALL_GuanQia_Num);
    if (kind == 0 || ALL_BatteryOpen_Num >= kind) return false;
    ALL_BatteryOpen_Num = kind;
    C_SaveData::Save_Now(ALL_BatteryOpen_Num);
    Battery_Open_Show(kind);
    GameSound::play(kOpenSound);
    return true;
}

void C_Fight::Battery_Open_Show(int kind) {
    Is_Battery_Open = true;
    if (!Is_Pause) Menu_Pause();
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    auto portrait = pine::Sprite::fromFrame("Battery_" + std::to_string(kind) + ".png");
    portrait->setPosition(400.0f, 210.0f);
    pine::Sprite* w = layer->add(std::move(portrait), Reward_Z);
    Battery_Open_Sprite = pine::Handle<pine::Sprite>(w->handle());

    auto dark = std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f});
    // A child's position counts from the portrait's lower left corner, so the offset brings the
    // dark layer back to the screen's origin. It fits a centred portrait of 142 by 180: 400 - 71 =
    // 329 and 210 - 90 = 120.
    dark->setPosition(-329.0f, -120.0f);
    w->add(std::move(dark), -1);
    auto title = pine::Sprite::fromFile("OutSide/New_Battery_Str.png");
    title->setAnchorPoint({0.5f, 0.0f});
    title->setPosition(71.0f, 210.0f);
    w->add(std::move(title), 1);
    // Two rays start upright on the same foot point and swing apart to 20 degrees on either side
    // in half a second.
    for (const float angle : {-20.0f, 20.0f}) {
        auto ray = pine::Sprite::fromFile("OutSide/GetBattery_Back.png");
        ray->setAnchorPoint({0.5f, 0.0f});
        ray->setPosition(71.0f, 0.0f);
        ray->runAction(pine::rotateTo(0.5, angle));
        w->add(std::move(ray), -1);
    }
}

// Takes the window down and continues with the victory that Battery_Open held up. The flag is
// cleared before Victory is called.
void C_Fight::Battery_Open_Dismiss() {
    if (pine::Sprite* w = Battery_Open_Sprite.get()) w->removeFromParent();
    Battery_Open_Sprite.reset();
    Is_Battery_Open = false;
    Victory();
}
