#include "battle/C_Fight.h"

#include <algorithm>

#include "battle/BattleHotkeys.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/DesignScale.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

pine::Handle<C_Fight> gFight;
pine::Handle<GalleryLayer> gHelp;
pine::Handle<C_Set_Layer> gSet;

constexpr std::array<int, Battery_Kinds + 1> kBatteryPrice{0,   80,  100, 120, 140, 140, 160, 160, 140, 180,
                                                           160, 140, 140, 160, 140, 200, 240, 220, 140};

constexpr float kWaveDelay = 3.1f;

// The battle's atlases: the common ones, then the chapter's monsters and props (challenge and
// boss levels mix all three chapters). Pictures end ".png", atlases ".plist".
std::vector<std::string> Atlas_Names(int chapter) {
    std::vector<std::string> names{"Plist/Buff",           "Plist/UIMenu",       "Plist/Battery_Game",
                                   "Plist/Victory",        "Plist/Monster_Dead", "Plist/Battery_LevelUp",
                                   "Plist/Battery_Chouse", "Plist/Kard",         "Plist/Battery"};
    auto pair = [&names](int c) {
        names.push_back("Plist/Monster_" + std::to_string(c));
        names.push_back("Plist/Prop_" + std::to_string(c));
    };
    if (chapter >= 1 && chapter <= 3) {
        pair(chapter);
    } else {
        for (int c = 1; c <= 3; ++c) pair(c);
    }
    return names;
}

// Binary search by serial: lists are appended in serial order and erasing keeps the order.
template <class T, class Serial>
T* Find_By_Serial(const C_Entity_List<T>& list, int serial, Serial serialOf) {
    if (serial <= 0) return nullptr;
    auto it = std::lower_bound(list.begin(), list.end(), serial,
                               [&](const std::unique_ptr<T>& e, int s) { return serialOf(*e) < s; });
    if (it == list.end() || serialOf(**it) != serial) return nullptr;
    return it->get();
}

}  // namespace

// --- scene and access ------------------------------------------------------------------

std::unique_ptr<pine::Scene> C_Fight::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_Fight>());
    auto* help = scene->add(std::make_unique<GalleryLayer>());
    help->setVisible(false);
    gHelp = pine::Handle<GalleryLayer>(help->handle());
    auto* set = scene->add(std::make_unique<C_Set_Layer>());
    set->setVisible(false);
    gSet = pine::Handle<C_Set_Layer>(set->handle());
    return scene;
}

C_Fight* C_Fight::GetFightThis() {
    return gFight.get();
}
GalleryLayer* C_Fight::GetHelpLayer() {
    return gHelp.get();
}
C_Set_Layer* C_Fight::GetSetLayer() {
    return gSet.get();
}

C_Fight::C_Fight() {
    setBackKeyEnabled(true);
    setKeyEnabled(true);
    gFight = pine::Handle<C_Fight>(handle());
    Is_Over = false;
    Load_Init();
}

// Entities go before the tree: their destructors may look at their pictures' handles only.
C_Fight::~C_Fight() = default;

int C_Fight::ChiXu_Index(int kind) {
    switch (kind) {
        case 5:
            return 0;
        case 11:
            return 1;
        case 17:
            return 2;
        default:
            return -1;
    }
}

// --- loading ---------------------------------------------------------------------------

void C_Fight::Load_Init() {
    Win_Size = pine::Stage::shared().windowSize();
    const DesignFit fit = DesignScale::uniformFit(ALL_w, ALL_h, Win_Size);
    Scale_W = Scale_H = fit.scale;
    Offset_X_True = fit.marginOnX;
    Offset_Len = fit.margin;

    auto bar = pine::ProgressBar::fromFile("Back/Load_Bar.png");
    bar->setPercentage(0);
    bar->setScale(ALL_w, ALL_h);
    bar->setPosition(400 * ALL_w, 240 * ALL_h);
    auto back = pine::Sprite::fromFile("Back/Load_DiTu.png");
    back->setPosition(242.5f, 14.5f);
    bar->add(std::move(back), -1);
    auto title = pine::Sprite::fromFile("Back/Loading.png");
    title->setPosition(242.5f, 100);
    bar->add(std::move(title), 1);
    Load_Bar = pine::Handle<pine::ProgressBar>(add(std::move(bar))->handle());

    Load_All = ALL_MoShi == 2 ? 11 : 15;
    Load_Num = 0;
}

void C_Fight::Load_Start() {
    // Only once the battle is on the stage: the screen it replaces has left by then, so emptying
    // the caches cannot pull pictures from under it.
    if (Load_Started) return;
    Load_Started = true;
    pine::FrameCache::shared().clear();
    pine::TextureCache::shared().clear();
    // Failures complete too, so a missing picture never holds the battle back.
    const pine::Handle<C_Fight> self = gFight;
    for (const std::string& name : Atlas_Names(ALL_ZhangJie_Num)) {
        pine::TextureCache::shared().loadAsync(name + ".png", [self](const pine::TexturePtr&) {
            if (C_Fight* fight = self.get()) fight->Load_HuiDiao();
        });
    }
}

void C_Fight::Load_HuiDiao() {
    Load_Num += 1;
    if (pine::ProgressBar* bar = Load_Bar.get())
        bar->setPercentage(static_cast<float>(Load_Num * 100 / Load_All));
    if (Load_Num == Load_All) {
        if (pine::ProgressBar* bar = Load_Bar.get()) bar->removeFromParent();
        Load_Bar.reset();
        if (C_Fight* fight = GetFightThis()) fight->FightScene_Init();
    }
}

void C_Fight::FightScene_Init() {
    MyInit();
    Gold_Show(Gold);
    Hero_DH(Hero_Life);
    if (NewUser_True && ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 2) NewUser_Boost = true;
    DaoJiShi_Show();
}

void C_Fight::MyInit() {
    // Lessons: the first level until it is won once, the second until the prop-card lesson ran.
    NewUser_Gift = false;
    NewUser_Gift_Done = false;
    NewUser_Gift_Show = false;
    NewUser_Node.reset();
    if (ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 1 && ALL_GuanQia_1 == 0) {
        NewUser_True = true;
        NewUser_Gift = true;
        NewUser_Step = 0;
        NewUser_Prop = false;
    } else if (ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 2 && !ALL_PropKard_NewUser) {
        NewUser_True = true;
        NewUser_Step = 0;
        NewUser_Prop = true;
        for (int* stock :
             {&ALL_ChaiQianKard_Num, &ALL_BattTopKard_Num, &ALL_XiuFuKard_Num, &ALL_MiMiKard_Num})
            *stock = std::max(*stock, 1);
    } else {
        NewUser_Step = -1;
        NewUser_True = false;
        NewUser_Prop = false;
    }

    ALL_LS_Battery_XML.Battery_XML_Load();
    ALL_LS_Monster_XML.Monster_XML_Load();
    ALL_LS_Scene_XML.Scene_XML_Load();
    ALL_LS_Bullet_XML.Bullet_XML_Load();
    ALL_LS_Buff_XML.Buff_XML_Load();

    for (const std::string& name : Atlas_Names(ALL_ZhangJie_Num))
        pine::FrameCache::shared().addAtlas(name + ".plist");

    MyInit_2();
    Window_Show();
    Root_Init();
    BackGround_ADD();
    Map_Show();
    Top_Bar_Init();
    BTN_Init();
    MiMiWuQiKard_Show(ALL_MiMiKard_Num);
    if (ALL_MoShi != 3) XiuFuKard_Show(ALL_XiuFuKard_Num);

    MiMi_BTN.setTouchEnabled(false);
    if (ALL_MoShi == 3) {
        All_BoCi = 1;
    } else {
        XiuFu_BTN.setTouchEnabled(false);
        All_BoCi = ALL_LS_Scene_XML.Get_AllWave(ALL_GuanQia_Num);
        all_BoCi_Show(All_BoCi);
    }
}

void C_Fight::MyInit_2() {
    Out_Time = 1.0f;
    Is_JiaSu = Is_Pause = Is_Begin = Is_Wave_Wait = false;
    Path1_Show = Path2_Show = false;
    Is_Defeated = Is_Over = false;
    NewUser_Boost = NewUser_Wait = false;
    NewUser_Ready = true;
    Is_Battery_Creat = Is_Operation = Is_BanQian = false;
    Is_Kard_Get = Is_Battery_Open = false;
    Kard_Get_ID = 0;
    ChiXu_True = {};
    ChiXu_Play = {};
    ChiXu_Sound = {};
    MB_Num = -1;
    MB_Monster = 0;
    MB_Prop = 0;
    MB_Prop_True = false;
    MB_Sprite.reset();
    Hero_Sprite.reset();
    Hero_LifeShow.reset();
    Boss_Time_Sprite.reset();
    Gold = ALL_LS_Scene_XML.Get_InitGold(ALL_GuanQia_Num);
    Hero_Life = 10;
    The_BoCi = 0;
    Battery_Count = Prop_Count = Monster_Count = 1;
    Bullet_Count = 0;
    Battery_Price = kBatteryPrice;
    Battery_BTN_ID.fill(-1);
    Operation_Num = 0;
    Is_KeyPause = false;
    Chouse_X = Chouse_Y = -1;

    for (int c = 0; c < Map_Columns; ++c) {
        for (int r = 0; r < Map_Rows; ++r) {
            Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = _Map_ShuZu_Struct{};
            Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].X = c;
            Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Y = r;
        }
    }

    Path_1.fill(_Scene_Point_Struct{});
    Path_2.fill(_Scene_Point_Struct{});
    ALL_LS_Scene_XML.Get_Path_1(ALL_GuanQia_Num, Path_1);
    ALL_LS_Scene_XML.Get_Path_2(ALL_GuanQia_Num, Path_2);
    Hero_Point_Count(Path_1, Hero_Point, Hero_Point_True);

    if (ALL_MoShi == 3)
        Boss_Time = static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, ALL_GuanQia_Num, 4));
}

// The goal is the last point before the first unset one; a path that fills all 50 points has
// no such point and leaves it unset.
void C_Fight::Hero_Point_Count(const _Scene_Path& path, pine::Vec2& point, bool& found) {
    found = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i].X >= 0) continue;
        if (i > 0) {
            point = Cell_Centre(path[i - 1].X, path[i - 1].Y);
            found = true;
        }
        return;
    }
}

void C_Fight::Root_Init() {
    auto root = std::make_unique<pine::Node>();
    root->setScale(Scale_W, Scale_H);
    if (Offset_X_True)
        root->setPosition(Offset_Len, 0);
    else
        root->setPosition(0, Offset_Len);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());
    pine::Node* game = rootNode->add(std::make_unique<pine::Node>(), 1);
    Game_Layer = pine::Handle<pine::Node>(game->handle());
    pine::Node* ui = rootNode->add(std::make_unique<pine::Node>(), 2);
    UI_Layer = pine::Handle<pine::Node>(ui->handle());
    auto creat = std::make_unique<pine::Node>();
    creat->setVisible(false);
    Battery_Creat_Node = pine::Handle<pine::Node>(game->add(std::move(creat), 14)->handle());
    Monster_Layer = pine::Handle<pine::Node>(game->add(std::make_unique<pine::Node>(), 11)->handle());
}

// --- countdown and waves -----------------------------------------------------------------

void C_Fight::DaoJiShi_Show() {
    pine::Node* game = Game_Layer.get();
    if (!game) return;
    auto back = pine::Sprite::fromFile("Help_Num/DaoJiShi_DiTu.png");
    back->setPosition(400, 240);
    pine::Sprite* backdrop = game->add(std::move(back), 16);
    DaoJiShi_DiTu = pine::Handle<pine::Sprite>(backdrop->handle());

    auto digit = [backdrop](const char* file, bool visible) {
        auto s = pine::Sprite::fromFile(file);
        s->setPosition(78, 78);
        s->setVisible(visible);
        return pine::Handle<pine::Sprite>(backdrop->add(std::move(s))->handle());
    };
    const auto three = digit("Help_Num/DaoJiShi_3.png", true);
    const auto two = digit("Help_Num/DaoJiShi_2.png", false);
    const auto one = digit("Help_Num/DaoJiShi_1.png", false);
    auto turn = pine::Sprite::fromFile("Help_Num/DaoJiShi_Rotation.png");
    turn->setAnchorPoint({1, 0});
    turn->setPosition(78, 78);
    backdrop->add(std::move(turn), 1)->runAction(pine::rotateBy(3, 1080));

    auto swap = [this](pine::Handle<pine::Sprite> gone, pine::Handle<pine::Sprite> next) {
        return pine::callFunc([this, gone, next](pine::Node&) {
            if (pine::Sprite* g = gone.get()) g->removeFromParent();
            if (pine::Sprite* n = next.get()) n->setVisible(true);
            DaoJiShi_Sound_HuiDiao();
        });
    };
    backdrop->runAction(pine::sequence(pine::callFunc([this](pine::Node&) { DaoJiShi_Sound_HuiDiao(); }),
                                       pine::delay(1), swap(three, two), pine::delay(1), swap(two, one),
                                       pine::delay(1),
                                       pine::spawn(pine::scaleTo(0.5, 0), pine::rotateBy(0.5, 1080)),
                                       pine::callFunc([this](pine::Node& node) {
                                           if (NewUser_True || NewUser_Prop) {
                                               DaoJiShi_Time_HuiDiao(node);
                                               NewUser_Set();
                                           } else {
                                               Game_Begin();
                                               DaoJiShi_Time_HuiDiao(node);
                                           }
                                       })));
}

void C_Fight::DaoJiShi_Sound_HuiDiao() {
    GameSound::play("Music/Sound_DaoJiShi.mp3");
}

void C_Fight::DaoJiShi_Time_HuiDiao(pine::Node& node) {
    node.removeFromParent();
    if (NewUser_True || NewUser_Prop) setTouchEnabled(true);
}

int C_Fight::Path_Direction(const _Scene_Path& path) {
    const _Scene_Point_Struct& a = path[0];
    const _Scene_Point_Struct& b = path[1];
    if (b.X > a.X) return 2;
    if (b.X < a.X) return 4;
    if (b.Y < a.Y) return 3;
    if (b.Y > a.Y) return 1;
    return 0;
}

void C_Fight::Game_Begin() {
    if (Is_Wave_Wait) return;
    Is_Wave_Wait = true;
    Pause_BTN.setTouchEnabled(true);
    Menu_BTN.setTouchEnabled(true);
    The_BoCi += 1;
    if (!(Path1_Show && Path2_Show)) {
        std::map<int, _Scene_Monster_Struct> groups;
        ALL_LS_Scene_XML.Get_Monster(ALL_GuanQia_Num, groups, The_BoCi);
        for (const auto& [index, group] : groups) {
            if (group.MonsterPath == 1 && !Path1_Show) {
                Path1_Show = true;
                Path_Show(Path_Direction(Path_1), 1);
            } else if (group.MonsterPath != 1 && !Path2_Show) {
                Path2_Show = true;
                Path_Show(Path_Direction(Path_2), 2);
            }
        }
    }
    runAction(
        pine::sequence(pine::delay(kWaveDelay), pine::callFunc([this](pine::Node&) { Game_Begin_2(); })));
    if (!Is_Begin) setTouchEnabled(true);
}

void C_Fight::Game_Begin_2() {
    Is_Wave_Wait = false;
    The_BoCi_Show(The_BoCi);
    Monster_Creat();
    if (Is_Begin) return;
    Is_Begin = true;
    // A card without stock stays greyed and untouchable; the card lesson unlocks its own.
    MiMi_BTN.setTouchEnabled(!MiMi_Lesson_Lock() && ALL_MiMiKard_Num > 0);
    if (!NewUser_Prop && ALL_MoShi != 3) XiuFu_BTN.setTouchEnabled(ALL_XiuFuKard_Num > 0);
    if (ALL_MoShi != 3) JiaSu_BTN.setTouchEnabled(true);
    if (!Is_Pause) scheduleUpdate();
}

void C_Fight::update(float dt) {
    if (Is_JiaSu) dt *= 2.0f;
    Out_Time += dt;
    Monster_Update(dt);
    Battery_Update(dt);
    Bullet_UpDate(dt);
    Prop_Update(dt);
    GetGold_Update(dt);
    if (ALL_MoShi == 3) BOSS_Time_Show(dt);
}

// --- stage and input ---------------------------------------------------------------------

void C_Fight::onEnter() {
    pine::Layer::onEnter();
    ALL_TheScene = 5;
    Load_Start();
}

void C_Fight::onEnterTransitionDidFinish() {
    pine::Layer::onEnterTransitionDidFinish();
    ALL_TheScene = 5;
}

// Only the picture cache: the next screen was built before this one leaves, and emptying the
// frame cache would take the atlases it has just loaded (the loadout after Next lost its slot
// buttons). The next battle empties both when it starts.
void C_Fight::onExit() {
    pine::TextureCache::shared().clear();
    pine::Layer::onExit();
}

// The Back key is the battle-menu button: nothing before the first wave is launched, nothing
// while paused or once the battle is ending.
void C_Fight::onBackKey() {
    if (!Is_Pause && Menu_BTN.isTouchEnabled()) Menu_Menu();
}

bool C_Fight::onKeyPressed(pine::Key key) {
    return BattleHotkeys::Key_Pressed(*this, key);
}

void C_Fight::onFocusChanged(bool focused) {
    if (focused)
        BattleHotkeys::Focus_Gained(*this);
    else
        BattleHotkeys::Focus_Lost(*this);
}

// --- end of a battle ----------------------------------------------------------------------

// Once the battle is ending (a defeat under way included) there is no second ending. A level
// that unlocks a turret kind shows it first; the tap that dismisses it brings the victory.
void C_Fight::Victory_Begin() {
    if (Is_Over) return;
    Is_Over = true;
    if (Battery_Open()) return;
    if (!Is_Pause) Menu_Pause();
    setTouchEnabled(false);
    runAction(pine::sequence(pine::delay(0.5), pine::callFunc([this](pine::Node&) { Victory(); })));
}

// Victory and Defeated, with the end window, are in C_Fight_End.cpp.

void C_Fight::NewUser_Set() {
    C_NewUser::Set(*this);
}

void C_Fight::NewUser_HuiDiao(pine::Node& node) {
    node.removeFromParent();
}

// --- references ----------------------------------------------------------------------------

C_Monster* C_Fight::Find_Monster(int serial) const {
    return Find_By_Serial(Monster_List, serial, [](const C_Monster& m) { return m.Monster_Num; });
}
C_Prop* C_Fight::Find_Prop(int serial) const {
    return Find_By_Serial(Prop_List, serial, [](const C_Prop& p) { return p.Prop_Num; });
}
C_Battery* C_Fight::Find_Battery(int serial) const {
    return Find_By_Serial(Battery_List, serial, [](const C_Battery& b) { return b.Battery_Num; });
}
C_Bullet* C_Fight::Find_Bullet(int serial) const {
    return Find_By_Serial(Bullet_List, serial, [](const C_Bullet& b) { return b.Bullet_Num; });
}

// --- driver dump -----------------------------------------------------------------------------

namespace {

template <class T>
void Dump_List(pine::JsonWriter& json, const C_Entity_List<T>& list) {
    json.beginArray();
    for (const auto& e : list) e->Dump(json);
    json.endArray();
}

void Dump_Path(pine::JsonWriter& json, const _Scene_Path& path) {
    json.beginArray();
    for (const _Scene_Point_Struct& p : path) {
        if (p.X < 0) break;
        json.beginArray().value(p.X).value(p.Y).endArray();
    }
    json.endArray();
}

}  // namespace

void C_Fight::Dump(pine::JsonWriter& json) const {
    json.beginObject();
    json.key("Gold").value(Gold);
    json.key("Hero_Life").value(Hero_Life);
    json.key("The_BoCi").value(The_BoCi);
    json.key("All_BoCi").value(All_BoCi);
    json.key("Load_Num").value(Load_Num);
    json.key("Load_All").value(Load_All);
    json.key("Is_Pause").value(Is_Pause);
    json.key("Is_JiaSu").value(Is_JiaSu);
    json.key("Is_Begin").value(Is_Begin);
    json.key("Is_Wave_Wait").value(Is_Wave_Wait);
    json.key("Is_Defeated").value(Is_Defeated);
    json.key("Is_Over").value(Is_Over);
    json.key("Is_MiMi").value(Is_MiMi);
    json.key("Is_ZhenDong").value(Is_ZhenDong);
    json.key("Path1_Show").value(Path1_Show);
    json.key("Path2_Show").value(Path2_Show);
    json.key("NewUser_True").value(NewUser_True);
    json.key("NewUser_Prop").value(NewUser_Prop);
    json.key("NewUser_Step").value(NewUser_Step);
    json.key("NewUser_Gift").value(NewUser_Gift);
    json.key("NewUser_Gift_Done").value(NewUser_Gift_Done);
    json.key("NewUser_Gift_Show").value(NewUser_Gift_Show);
    // The lesson overlay's pictures, by name.
    json.key("NewUser_Node").beginArray();
    if (pine::Node* overlay = NewUser_Node.get())
        for (const auto& child : overlay->children())
            if (const auto* picture = dynamic_cast<const pine::Sprite*>(child.get());
                picture && picture->frame())
                json.value(picture->frame()->name);
    json.endArray();
    json.key("Update_Scheduled").value(isUpdateScheduled());
    json.key("Out_Time").value(Out_Time);
    json.key("Boss_Time").value(Boss_Time);
    json.key("Battery_Count").value(Battery_Count);
    json.key("Prop_Count").value(Prop_Count);
    json.key("Monster_Count").value(Monster_Count);
    json.key("Bullet_Count").value(Bullet_Count);
    json.key("MB_Monster").value(MB_Monster);
    json.key("MB_Prop").value(MB_Prop);
    json.key("MB_Num").value(MB_Num);
    json.key("MB_Prop_True").value(MB_Prop_True);
    json.key("Is_Battery_Creat").value(Is_Battery_Creat);
    json.key("Is_Operation").value(Is_Operation);
    json.key("Is_BanQian").value(Is_BanQian);
    json.key("Is_KeyPause").value(Is_KeyPause);
    json.key("Is_Kard_Get").value(Is_Kard_Get);
    json.key("Kard_Get_ID").value(Kard_Get_ID);
    json.key("Is_Battery_Open").value(Is_Battery_Open);
    json.key("Scale_W").value(Scale_W);
    json.key("Offset_Len").value(Offset_Len);
    json.key("Offset_X_True").value(Offset_X_True);
    json.key("Path_1");
    Dump_Path(json, Path_1);
    json.key("Path_2");
    Dump_Path(json, Path_2);
    json.key("Battery_List");
    Dump_List(json, Battery_List);
    json.key("Monster_List");
    Dump_List(json, Monster_List);
    json.key("Bullet_List");
    Dump_List(json, Bullet_List);
    json.key("Prop_List");
    Dump_List(json, Prop_List);
    json.key("Map_ShuZu").beginArray();
    for (const auto& column : Map_ShuZu) {
        json.beginArray();
        for (const _Map_ShuZu_Struct& cell : column) {
            json.beginObject();
            json.key("X").value(cell.X);
            json.key("Y").value(cell.Y);
            json.key("Battery_ID").value(cell.Battery_ID);
            json.key("Prop_ID").value(cell.Prop_ID);
            json.key("Battery_Num").value(cell.Battery_Num);
            json.key("Prop_Num").value(cell.Prop_Num);
            json.key("Map_True").value(cell.Map_True);
            json.key("Empty_True").value(cell.Empty_True);
            json.key("Prop_True").value(cell.Prop_True);
            json.key("Battery_True").value(cell.Battery_True);
            json.endObject();
        }
        json.endArray();
    }
    json.endArray();
    json.endObject();
}
