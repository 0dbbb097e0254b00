#include "battle/C_Prop_Reward.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Battery_Fire.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_Map.h"
#include "battle/C_Battle_Random.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Bullet_Fly.h"
#include "battle/C_End_Window.h"
#include "battle/C_GetGold.h"
#include "battle/C_MB_Target.h"
#include "battle/C_Prop.h"
#include "battle/C_Top_Bar.h"
#include "battle/C_Wave.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/ColorLayer.h"
#include "pine/ProgressBar.h"

namespace {

// The cast turns a negative number into a huge index, so the caller checks the range first.
std::size_t Cell_Index(int v) {
    return static_cast<std::size_t>(v);
}

constexpr int Reward_Z = 18;
constexpr float Prop_Time_Bonus = 5.0f;
constexpr int Cards_For_TiaoZhan = 20;
constexpr int Kard_Fly_Tag = 4301;
constexpr const char* kOpenSound = "Music/Sound_Open.mp3";

// Card ids start at 1 and the array at 0, so id 1 reads element 0. The id must already be known to
// lie in 1..ALL_MonsterKard_Count; the candidate loop tests that first in its && chain.
bool Card_Owned(int id) {
    return ALL_Monster_Open[static_cast<std::size_t>(id - 1)];
}

}  // namespace

// Bars, burns and destruction. Destroying frees the cells and every reference to the prop and
// pays its rewards; the cleared banner waits for the frame after the last prop went.
void C_Prop_Reward::Prop_Update(float dt) {
    if (In.World.Props().empty() && ALL_MoShi == 2 && ALL_ZhangJie_Num >= 1 &&
        ALL_ZhangJie_Num <= ALL_Chapter_Count && ALL_GuanQia_Num >= 1 &&
        ALL_GuanQia_Num <= ALL_ChapterLevel_Count) {
        bool& cleared =
            ALL_GaunQia_DaoJuClear[Cell_Index(ALL_ZhangJie_Num - 1)][Cell_Index(ALL_GuanQia_Num - 1)];
        if (!cleared) {
            Prop_Clear_Show();
            cleared = true;
        }
    }
    for (const auto& entry : In.World.Props()) {
        C_Prop& prop = *entry;
        pine::Sprite* picture = prop.Prop_Sprite.get();
        if (!picture || prop.Is_Finished) continue;
        prop.Prop_Buff(dt);
        if (pine::ProgressBar* bar = prop.Life_Bar.get()) {
            if (prop.Life_Bar_Time > 0) {
                prop.Life_Bar_Time -= dt;
                bar->setVisible(true);
            } else {
                bar->setVisible(false);
            }
        }
        if (prop.Editor_Sprite && !In.World.Is_Beamed(2, prop.Prop_Num)) prop.Prop_Editor_Remove();
        if (prop.Prop_Life <= 0) Prop_End(prop, *picture);
    }
}

// The forced target goes with it; its cells are free again; it pays its rewards.
void C_Prop_Reward::Prop_End(C_Prop& prop, pine::Sprite& picture) {
    pine::Node* game = In.Field.get();
    GameSound::play("Music/Sound_SellBattery.mp3");
    In.Target.Prop_Gone(prop);
    In.Wave.Editor_MonsterDead(picture.position());
    In.Map.Remove_Prop(prop.Prop_ID, prop.Prop_X, prop.Prop_Y);
    if (!Is_Kard_Get) Prop_Dead_KardGet(prop);
    if (prop.Dead_Tag == 1) {
        for (const auto& [key, entry] : prop.Dead_Batterys)
            In.Map.Prop_Dead_AddBattery(entry.BatteryID, entry.Level, entry.X, entry.Y);
    } else if (prop.Dead_Tag == 2) {
        Prop_Dead_Time(prop);
    }
    if (prop.Prop_Gold > 0) {
        // Prop gold is doubled like kill gold.
        const int gold = 2 * prop.Prop_Gold;
        if (game) {
            pine::Vec2 at = picture.position();
            at.y += picture.contentSize().height / 2.0f;
            C_GetGold::PopUp(In.World, *game, at, gold);
        }
        In.State.Earn(gold);
    }
    picture.removeFromParent();
    prop.Prop_Sprite.reset();
    In.Fly.Prop_Dead_Bullet_Remove(prop);
    prop.Is_Finished = true;
}

void C_Prop_Reward::FireToProp(int serial) {
    C_Prop* prop = In.World.Find_Prop(serial);
    if (!prop || !prop->Prop_Sprite) {
        In.Target.clear(In.World);
        return;
    }
    if (prop->Prop_Chouse) {
        In.Target.clear(In.World);
        for (auto& battery : In.World.Batteries()) {
            if (battery->MB_Type == 2) {
                battery->MB_Type = 0;
                battery->MB_Prop = 0;
            }
        }
        return;
    }
    In.Target.Choose_Prop(In.World, *prop);

    for (auto& entry : In.World.Batteries()) {
        C_Battery& battery = *entry;
        if (!battery.Is_Live) continue;
        if (C_Battery_Fire::Battery_Fire_PD_Prop(battery, *prop)) {
            battery.MB_Type = 2;
            battery.MB_Prop = serial;
            battery.MB_Monster = 0;
            if (!battery.Is_NotRotate && battery.Fire_Type != Fire_FanWei)
                battery.Battery_XuanZhuan(In.World);
        } else if (battery.MB_Type == 2) {
            battery.MB_Type = 0;
            battery.MB_Prop = 0;
        }
    }
}

void C_Prop_Reward::Prop_Dead_Time(const C_Prop& prop) {
    if (pine::Node* layer = In.Field.get()) {
        pine::Vec2 at = prop.Prop_Point;
        if (const pine::Sprite* picture = prop.Prop_Sprite.get()) {
            at = picture->position();
            at.x += picture->contentSize().width / 2.0f;
        }
        C_GetGold::PopUp(In.World, *layer, at, -1);
    }
    In.Top.Boss_Time_Add(Prop_Time_Bonus);
}

void C_Prop_Reward::Prop_Dead_KardGet(const C_Prop& prop) {
    if (ALL_TiaoZhan_Open) return;
    if (std::all_of(ALL_Monster_Open.begin(), ALL_Monster_Open.begin() + Cards_For_TiaoZhan,
                    [](bool open) { return open; })) {
        ALL_TiaoZhan_Open = true;
        ALL_ZhangJie = 4;
        C_SaveData::Save_Value(ALL_ZhangJie);
        C_SaveData::Save_Value(ALL_TiaoZhan_Open);
        C_SaveData::Flush();
    }

    const int roll = In.Dice.Roll(100);
    if (roll >= static_cast<int>(prop.Prop_Kard * 100.0f)) return;

    // Ids beyond the collection are level-file mistakes; they never drop.
    std::vector<int> candidates;
    for (const int id : prop.Prop_KardID)
        if (id > 0 && id <= ALL_MonsterKard_Count && !Card_Owned(id)) candidates.push_back(id);
    if (candidates.empty()) return;
    const int id = candidates[static_cast<std::size_t>(In.Dice.Roll(static_cast<int>(candidates.size())))];

    // Owned at once: leaving the battle with the window up keeps the card.
    ALL_Monster_Open[static_cast<std::size_t>(id - 1)] = true;
    ALL_Monster_OpenNum += 1;
    C_SaveData::GetMonsterKard_Save(id - 1);
    Kard_Get_ID = id;

    // An ending already under way owns the screen and the taps: the card is kept, unshown.
    pine::Node* layer = In.Field.get();
    if (In.State.Is_Over() || !layer) return;

    GameSound::play(kOpenSound);
    Is_Kard_Get = true;
    In.Events.Hold_Battle();
    In.Top.Buttons_Enabled(C_Top_Bar::B_Pause, false);

    auto window = std::make_unique<pine::Node>();
    // It plays while the battle under it is paused.
    window->setClock(pine::Clock::plain());
    pine::Node* w = layer->add(std::move(window), Reward_Z);
    Kard_Node = pine::Handle<pine::Node>(w->handle());
    w->add(std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f}), 0);

    auto frame = pine::Sprite::fromFrame("Kard_DiKuang.png");
    frame->setPosition(400.0f, 210.0f);
    frame->setScale(0.0f);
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
    // The window waits for a tap: it says so under the card, on the screen, not on the card.
    w->add(C_End_Window::Tap_To_Continue({400.0f, 110.0f}), 1);
}

void C_Prop_Reward::Kard_Dismiss() {
    pine::Sprite* card = Kard_Sprite.get();
    if (!card) {
        Prop_GetKard_HuiDiao();
        return;
    }
    // A second tap while the card flies changes nothing.
    if (card->actionByTag(Kard_Fly_Tag)) return;
    card->stopAllActions();
    card->runAction(
        pine::tagged(pine::sequence(pine::spawn(pine::moveTo(1.0, {0.0f, 0.0f}), pine::scaleTo(1.0, 0.0f)),
                                    pine::callFunc([this](pine::Node&) { Prop_GetKard_HuiDiao(); })),
                     Kard_Fly_Tag));
}

void C_Prop_Reward::Prop_GetKard_HuiDiao() {
    Is_Kard_Get = false;
    In.Events.Release_Battle();
    if (!In.State.Is_Over()) In.Top.Buttons_Enabled(C_Top_Bar::B_Pause, true);
    if (pine::Node* window = Kard_Node.get()) window->removeFromParent();
    Kard_Node.reset();
    Kard_Sprite.reset();
}

void C_Prop_Reward::Prop_Clear_Show() {
    // Saved before the banner plays: leaving within its 2.4 s must not lose the record.
    C_SaveData::PropClear_Save(ALL_ZhangJie_Num, ALL_GuanQia_Num);
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    auto banner = pine::Sprite::fromFile("OutSide/PropClear.png");
    banner->setPosition(400.0f, 150.0f);
    banner->runAction(pine::sequence(pine::delay(2.0), pine::moveTo(0.2, {0.0f, 0.0f}),
                                     pine::scaleTo(0.2, 0.0f), pine::removeSelf()));
    layer->add(std::move(banner), Reward_Z);
}
