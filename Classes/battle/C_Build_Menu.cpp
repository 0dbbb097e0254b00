#include "battle/C_Build_Menu.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_Map.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Beam_Sounds.h"
#include "battle/C_Bullet.h"
#include "battle/C_NewUser_State.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/FrameCache.h"
#include "pine/ParticleSystem.h"

namespace {

constexpr int Ring_Z = 15;
constexpr int Effect_Z = 14;
constexpr const char* kLevelUpSound = "Music/Sound_LevelUp_Battery.mp3";

bool Inside(int column, int row) {
    return column >= 0 && column < Map_Columns && row >= 0 && row < Map_Rows;
}

pine::Vec2 Item_Position(const ImageButton& button) {
    const pine::MenuItem* item = button.item.get();
    return item ? item->position() : pine::Vec2{};
}

void Set_Visible(const pine::Handle<pine::Sprite>& sprite, bool on) {
    if (pine::Sprite* s = sprite.get()) s->setVisible(on);
}

// A cover picture over a ring or build button, hidden until the button is greyed.
pine::Handle<pine::Sprite> Add_Cover(const ImageButton& button, const std::string& frame, pine::Vec2 at) {
    // The cover becomes a child of the button, so it moves, scales and hides with it. A button
    // that was not created gives an empty handle, which Set_Visible accepts.
    pine::MenuItem* item = button.item.get();
    if (!item) return {};
    auto cover = pine::Sprite::fromFrame(frame);
    cover->setPosition(at);
    cover->setVisible(false);
    return pine::Handle<pine::Sprite>(item->add(std::move(cover), 2)->handle());
}

// Ring places around the cell centre: upgrade, upgrade card, sell, relocation card.
std::array<pine::Vec2, 4> Ring_Offsets(int column, int row) {
    // Chooses offsets that keep the ring on the field, and the order of the tests matters because
    // corners match several. Cell (1, 6) is centred at x = 100; the plain row 6 layout would put a
    // button at 100 - 125 = -25, so it is caught earlier and opens to the right.
    const bool leftEdge = column <= 1;
    const bool rightEdge = column >= 11;
    if (row == 0 && leftEdge) return {{{125, 60}, {55, 60}, {125, 0}, {55, 0}}};
    if (row == 0 && rightEdge) return {{{-125, 60}, {-55, 60}, {-125, 0}, {-55, 0}}};
    if (rightEdge) return {{{-125, 0}, {-55, 0}, {-125, -60}, {-55, -60}}};
    if (column == 0 || (column == 1 && row == 6)) return {{{125, 0}, {55, 0}, {125, -60}, {55, -60}}};
    if (row == 0 || row == 6) return {{{-125, 0}, {-55, 0}, {55, 0}, {125, 0}}};
    return {{{0, 60}, {60, 0}, {0, -60}, {-60, 0}}};
}

void Drop_Beam(const C_Battle_World& world, C_Beam_Sounds& beams, const C_Battery& battery) {
    if (battery.Fire_Type != Fire_ChiXu) return;
    if (C_Bullet* beam = world.Beam_Of(battery.Battery_Num)) {
        beams.Beam_Lost(*beam);
        beam->Bullet_Remove();
    }
}

}  // namespace

void C_Build_Menu::Battery_BTN_Init() {
    int n = 0;
    for (int kind : ALL_BatteryChouse_ID)
        if (kind > 0) ++n;
    // Buttons are numbered in loadout order without gaps, so button k builds entry k - 1 even
    // when the loadout has empty slots between its kinds.
    int k = 0;
    for (int kind : ALL_BatteryChouse_ID) {
        if (kind <= 0 || kind > Battery_Kinds) continue;
        ++k;
        Battery_BTN_ID_[static_cast<std::size_t>(k - 1)] = kind;
        const pine::Vec2 position =
            k <= 5 ? pine::Vec2{static_cast<float>(35 - 35 * std::min(n, 5) + 70 * (k - 1)), 60}
                   : pine::Vec2{static_cast<float>(210 - 35 * n + 70 * (k - 6)), 120};
        Battery_BTN_Init_2(kind, k, position);
        if (k == 9) break;
    }

    if (pine::Node* game = In.Field.get()) {
        auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
        frame->setVisible(false);
        frame->runAction(
            pine::repeatForever(pine::sequence(pine::scaleTo(0.2, 1.2f), pine::scaleTo(0.2, 1.0f))));
        // The menus open and close while the battle is paused too.
        frame->setClock(pine::Clock::plain());
        Creat_Kuang = pine::Handle<pine::Sprite>(game->add(std::move(frame), 14)->handle());
    }
}

void C_Build_Menu::Battery_BTN_Init_2(int kind, int number, pine::Vec2 position) {
    // The button has to exist before its cover, since the cover is hung on it.
    Battery_BTN_Init_3("BatteryChouse_" + std::to_string(kind) + ".png", number, position);
    const auto j = static_cast<std::size_t>(number - 1);
    Battery_FG[j] = Add_Cover(Battery_BTN[j], "Battery_FG_" + std::to_string(kind) + ".png", {34, 34});
}

void C_Build_Menu::Battery_BTN_Init_3(const std::string& picture, int number, pine::Vec2 position) {
    pine::Node* menu = In.Build_Node.get();
    if (!menu || number < 1 || number > 9) return;
    // The buttons are nodes of the battle, which owns this part too.
    Battery_BTN[static_cast<std::size_t>(number - 1)] = ImageButton::add(
        *menu, picture, position, 1, [this, number](pine::MenuItem&) { Menu_Battery(number); });
}

void C_Build_Menu::Battery_Creat(int column, int row) {
    pine::Node* menu = In.Build_Node.get();
    pine::Sprite* frame = Creat_Kuang.get();
    if (!menu || !frame) return;
    if (Is_Battery_Creat_) {
        menu->runAction(pine::scaleTo(0.3, 0));
        frame->setVisible(false);
        Is_Battery_Creat_ = false;
        return;
    }
    const pine::Vec2 centre = C_Battle_Map::Cell_Centre(column, row);
    frame->setPosition(centre);
    frame->setVisible(true);
    float x = centre.x;
    float y = centre.y;
    int n = 0;
    while (n < 9 && Battery_BTN_ID_[static_cast<std::size_t>(n)] > 0) ++n;
    if (n > 0) {
        const pine::Vec2 first = Item_Position(Battery_BTN[0]);
        while (x + first.x <= 30) x += 1;
        const bool twoRows = Battery_BTN_ID_[5] >= 1;
        const pine::Vec2 reference = Item_Position(Battery_BTN[twoRows ? 5 : 0]);
        const float limit = twoRows ? 300.0f : 360.0f;
        // Near the top bar the menu opens below the cell.
        if (centre.y >= limit)
            while (y + reference.y >= centre.y - 60) y -= 1;
        const pine::Vec2 last = Item_Position(Battery_BTN[static_cast<std::size_t>(std::min(n, 5) - 1)]);
        while (x + last.x >= 770) x -= 1;
    }
    menu->stopAllActions();
    menu->setPosition(x, y);
    menu->setScale(0);
    menu->runAction(pine::scaleTo(0.3, 1));
    menu->setVisible(true);
    Is_Battery_Creat_ = true;
}

void C_Build_Menu::Menu_Battery(int number) {
    if (number < 1 || number > 9) return;
    if (pine::Node* menu = In.Build_Node.get()) menu->setVisible(false);
    pine::Sprite* frame = Creat_Kuang.get();
    if (frame) frame->setVisible(false);
    Is_Battery_Creat_ = false;
    const int kind = Battery_BTN_ID_[static_cast<std::size_t>(number - 1)];
    if (!frame || kind < 1 || kind > Battery_Kinds) return;
    // The button is greyed when gold is short; the cell may have been taken meanwhile by a
    // turret a destroyed prop placed.
    if (In.State.Gold() < In.Price[static_cast<std::size_t>(kind)]) return;
    const pine::Vec2 at = frame->position();
    int column = -1;
    int row = -1;
    C_Battle_Map::ShuZu_Count(at, column, row);
    if (!Inside(column, row)) return;
    const _Map_ShuZu_Struct& cell = In.Map.Cell(column, row);
    if (!cell.Empty_True || !cell.Map_True) return;
    In.Map.ADD_Battery(kind, at, 1, false);
    // Any build button moves the lesson on: a third loadout slot must not leave it waiting.
    if (In.Lesson.NewUser_True()) In.Events.Lesson_Step_Done();
}

void C_Build_Menu::Operation_Init() {
    pine::Node* game = In.Field.get();
    if (!game) return;
    auto button = [&](const char* picture, void (C_Build_Menu::*action)()) {
        ImageButton b = ImageButton::add(*game, picture, {0, 0}, Ring_Z,
                                         [this, action](pine::MenuItem&) { (this->*action)(); });
        b.setVisible(false);
        if (pine::Menu* menu = b.menu.get()) menu->setClock(pine::Clock::plain());
        return b;
    };
    LevelUp_BTN = button("BTN_LevelUp.png", &C_Build_Menu::Menu_LevelUp);
    ShengJi_BTN = button("BTN_ShengJi.png", &C_Build_Menu::Menu_ShengJi);
    Sell_BTN = button("BTN_Sell.png", &C_Build_Menu::Menu_Sell);
    BanQian_BTN = button("BTN_ChaiQian.png", &C_Build_Menu::Menu_BanQian);
    LevelUp_FG = Add_Cover(LevelUp_BTN, "BTN_LevelUp_FG.png", {30, 30});
    ShengJi_FG = Add_Cover(ShengJi_BTN, "BTN_ShengJi_FG.png", {30, 30});
    BanQian_FG = Add_Cover(BanQian_BTN, "BTN_ChaiQian_FG.png", {30, 30});
    LevelUp_Number.setParent(LevelUp_BTN.item.get());
    Sell_Number.setParent(Sell_BTN.item.get());
    ShengJiKard_Number.setParent(ShengJi_BTN.item.get());
    BanQianKard_Number.setParent(BanQian_BTN.item.get());
}

void C_Build_Menu::Battery_Operation_Show(int column, int row) {
    if (!Inside(column, row)) return;
    C_Battery* battery = In.World.Find_Battery(In.Map.Cell(column, row).Battery_Num);
    if (!battery) return;
    Operation_Num_ = battery->Battery_Num;

    const pine::Vec2 centre = C_Battle_Map::Cell_Centre(column, row);
    const std::array<pine::Vec2, 4> offsets = Ring_Offsets(column, row);
    const std::array<ImageButton*, 4> ring{&LevelUp_BTN, &ShengJi_BTN, &Sell_BTN, &BanQian_BTN};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i]->setVisible(true);
        ring[i]->setTouchEnabled(true);
        ring[i]->setColor({255, 255, 255});  // a lesson may have greyed it
        if (pine::MenuItem* item = ring[i]->item.get()) {
            item->setPosition(centre + offsets[i]);
            item->stopAllActions();
            item->setScale(0);
            item->runAction(pine::scaleTo(0.2, 1));
        }
    }

    ShengJiKard_Show(ALL_BattTopKard_Num);
    BanQianKard_Show(ALL_ChaiQianKard_Num);
    LevelUp_Show(battery->LevelUp_Gold);
    Sell_Show(ALL_LS_Battery_XML.Get_Battery_Sell_Gold(battery->Battery_ID, battery->Battery_Level));
    if (battery->Battery_Level >= 3) LevelUp_BTN.setVisible(false);
    const bool cardUsable = ALL_BattTopKard_Num >= 1 && battery->Battery_Level <= 2;
    Set_Visible(ShengJi_FG, !cardUsable);
    ShengJi_BTN.setTouchEnabled(cardUsable);

    Set_Visible(battery->FanWei_Sprite, true);
    Is_Operation_ = true;
}

void C_Build_Menu::Operation_Close() {
    Is_Operation_ = false;
    for (const ImageButton* b : {&LevelUp_BTN, &ShengJi_BTN, &Sell_BTN, &BanQian_BTN}) b->setVisible(false);
    if (C_Battery* battery = In.World.Find_Battery(Operation_Num_))
        Set_Visible(battery->FanWei_Sprite, false);
}

void C_Build_Menu::LevelUp_Show(int price) {
    LevelUp_Number.show(price);
    const bool short_of_gold = In.State.Gold() < price;
    Set_Visible(LevelUp_FG, short_of_gold);
    LevelUp_BTN.setTouchEnabled(!short_of_gold);
}

void C_Build_Menu::Sell_Show(int refund) {
    Sell_Number.show(refund);
}

void C_Build_Menu::ShengJiKard_Show(int stock) {
    ShengJiKard_Number.show(stock);
    Set_Visible(ShengJi_FG, stock < 1);
    ShengJi_BTN.setTouchEnabled(stock >= 1);
}

void C_Build_Menu::BanQianKard_Show(int stock) {
    BanQianKard_Number.show(stock);
    Set_Visible(BanQian_FG, stock < 1);
    BanQian_BTN.setTouchEnabled(stock >= 1);
}

void C_Build_Menu::Menu_LevelUp() {
    Operation_Close();
    C_Battery* battery = In.World.Find_Battery(Operation_Num_);
    // Greyed and hidden buttons cannot be pressed; a stale press still must not overspend.
    if (!battery || battery->Battery_Level >= 3 || !In.State.Can_Afford(battery->LevelUp_Gold)) return;
    GameSound::play(kLevelUpSound);
    const int price = battery->LevelUp_Gold;
    if (const pine::Sprite* head = battery->Battery_Sprite.get()) Level_Up_Editor(head->position());
    battery->Level_Up(In.World);
    In.Map.Battery_MB_Set(*battery);
    // Shown after the upgrade: the badges compare the gold with the new level's price.
    In.State.Spend(price);
    if (In.Lesson.NewUser_True() && In.Lesson.NewUser_Step() == C_NewUser_State::Step_Upgraded) {
        Sell_BTN.setTouchEnabled(true);
        In.Events.Lesson_Step_Done();
    }
}

void C_Build_Menu::Menu_Sell() {
    Operation_Close();
    C_Battery* sold = In.World.Find_Battery(Operation_Num_);
    if (!sold) return;
    C_Battery& battery = *sold;
    GameSound::play("Music/Sound_SellBattery.mp3");
    int column = -1;
    int row = -1;
    C_Battle_Map::ShuZu_Count(battery.Head_Point(), column, row);
    In.Map.Cell_Free(column, row);
    Drop_Beam(In.World, In.Beams, battery);
    In.State.Refund(ALL_LS_Battery_XML.Get_Battery_Sell_Gold(battery.Battery_ID, battery.Battery_Level));
    battery.Sell(In.Battle);
}

void C_Build_Menu::Menu_ShengJi() {
    Operation_Close();
    C_Battery* battery = In.World.Find_Battery(Operation_Num_);
    // Greyed on a top turret and with no stock; a stale press there is silent and spends nothing.
    if (!battery || ALL_BattTopKard_Num <= 0 || battery->Battery_Level >= 3) return;
    GameSound::play(kLevelUpSound);
    ALL_BattTopKard_Num -= 1;
    C_SaveData::Save_Now(ALL_BattTopKard_Num);
    battery->Battery_Level = 2;
    battery->Level_Up(In.World);
    if (const pine::Sprite* head = battery->Battery_Sprite.get()) Level_Up_Editor(head->position());
    if (In.Lesson.NewUser_Prop()) In.Events.Lesson_Step_Done();
    In.Map.Battery_MB_Set(*battery);
}

void C_Build_Menu::Menu_BanQian() {
    Operation_Close();
    C_Battery* battery = In.World.Find_Battery(Operation_Num_);
    // An empty stock greys the button; no card, no relocation.
    if (!battery || ALL_ChaiQianKard_Num <= 0) return;
    GameSound::play(GameSound::kButton);
    Is_BanQian_ = true;
    ALL_ChaiQianKard_Num -= 1;
    C_SaveData::Save_Now(ALL_ChaiQianKard_Num);
    Set_Visible(battery->FanWei_Sprite, false);
    Set_Visible(battery->LevelUp_Sprite, false);
    battery->MB_Type = 0;
    battery->MB_Monster = 0;
    battery->MB_Prop = 0;
    battery->Is_Live = false;
    // An idle turret fires nothing, its beam included.
    Drop_Beam(In.World, In.Beams, *battery);

    const pine::Vec2 at = battery->Head_Point();
    if (pine::Node* game = In.Field.get()) {
        auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
        frame->setPosition(at);
        frame->setScale(1.2f);
        frame->runAction(
            pine::repeatForever(pine::sequence(pine::scaleTo(0.2, 1.4f), pine::scaleTo(0.2, 1.2f))));
        frame->setClock(pine::Clock::plain());
        BanQian_Kuang = pine::Handle<pine::Sprite>(game->add(std::move(frame), 3)->handle());
    }
    // The cell the turret stands on, whatever tap came last.
    int column = -1;
    int row = -1;
    C_Battle_Map::ShuZu_Count(at, column, row);
    In.Map.Cell_Free(column, row);
    if (In.Lesson.NewUser_Prop()) In.Events.Lesson_Step_Done();
}

void C_Build_Menu::Battery_BanQian(int column, int row) {
    Is_BanQian_ = false;
    if (pine::Sprite* frame = BanQian_Kuang.get()) frame->removeFromParent();
    BanQian_Kuang.reset();
    C_Battery* battery = In.World.Find_Battery(Operation_Num_);
    if (!battery || !Inside(column, row)) return;
    const pine::Vec2 centre = C_Battle_Map::Cell_Centre(column, row);
    if (pine::Sprite* base = battery->Battery_DiTu.get()) base->setPosition(centre);
    if (pine::Sprite* head = battery->Battery_Sprite.get()) head->setPosition(centre);
    if (pine::Sprite* badge = battery->LevelUp_Sprite.get()) {
        badge->setPosition(centre + pine::Vec2{0, 35});
        badge->setVisible(battery->Battery_Level <= 2 && In.State.Gold() >= battery->LevelUp_Gold);
    }
    Set_Visible(battery->FanWei_Sprite, false);
    battery->Is_Live = true;
    In.Map.Cell_Take(column, row, battery->Battery_ID, battery->Battery_Num);
    Battery_BanQina_Editor(centre);
}

void C_Build_Menu::Level_Up_Editor(pine::Vec2 position) {
    pine::Node* game = In.Field.get();
    if (!game) return;
    std::vector<pine::SpriteFramePtr> frames;
    for (int i = 1; i <= 8; ++i)
        frames.push_back(
            pine::FrameCache::shared().frameOrPlaceholder("Battery_LevelUp_" + std::to_string(i) + ".png"));
    auto flash = pine::Sprite::fromFrame("Battery_LevelUp_1.png");
    flash->setPosition(position);
    flash->runAction(pine::sequence(pine::animate(std::move(frames), 0.1, false), pine::removeSelf()));
    game->add(std::move(flash), Effect_Z);
}

void C_Build_Menu::Battery_BanQina_Editor(pine::Vec2 position) {
    pine::Node* game = In.Field.get();
    if (!game) return;
    auto effect = pine::ParticleSystem::fromFile("Editor/korvalune.plist");
    effect->setPosition(position);
    effect->runAction(pine::sequence(pine::delay(1.0), pine::removeSelf()));
    game->add(std::move(effect), Effect_Z);
}

void C_Build_Menu::Battery_Gold_True() {
    for (std::size_t j = 0; j < Battery_BTN_ID_.size(); ++j) {
        const int kind = Battery_BTN_ID_[j];
        if (kind <= 0 || kind > Battery_Kinds) continue;
        const bool short_of_gold = In.State.Gold() < In.Price[static_cast<std::size_t>(kind)];
        Battery_BTN[j].setTouchEnabled(!short_of_gold);
        if (pine::Sprite* cover = Battery_FG[j].get()) cover->setVisible(short_of_gold);
    }
}

void C_Build_Menu::Creat_Close() {
    if (pine::Sprite* frame = Creat_Kuang.get()) frame->setVisible(false);
    if (pine::Node* menu = In.Build_Node.get()) menu->setVisible(false);
    Is_Battery_Creat_ = false;
}

void C_Build_Menu::Gold_Shown(int gold) {
    Battery_Gold_True();
    if (Is_Operation_) {
        const C_Battery* ringed = In.World.Find_Battery(Operation_Num_);
        if (ringed && gold >= ringed->LevelUp_Gold) {
            if (pine::Sprite* cover = LevelUp_FG.get()) cover->setVisible(false);
            LevelUp_BTN.setTouchEnabled(true);
        }
    }
    for (const auto& battery : In.World.Batteries()) {
        if (!battery->Is_Live || battery->Battery_Level > 2) continue;
        if (pine::Sprite* badge = battery->LevelUp_Sprite.get())
            badge->setVisible(gold >= battery->LevelUp_Gold);
    }
}

void C_Build_Menu::Reset() {
    Is_Battery_Creat_ = Is_Operation_ = Is_BanQian_ = false;
    Battery_BTN_ID_.fill(-1);
    Operation_Num_ = 0;
    Chouse_X_ = Chouse_Y_ = -1;
}

void C_Build_Menu::Chosen(int column, int row) {
    Chouse_X_ = column;
    Chouse_Y_ = row;
}
