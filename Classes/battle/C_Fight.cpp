#include "battle/C_Fight.h"

#include <algorithm>

#include "battle/BattleHotkeys.h"
#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser.h"
#include "battle/C_Prop.h"
#include "battle/RefusedTap.h"
#include "common/AllGlobals.h"
#include "common/DesignScale.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/FrameCache.h"
#include "pine/ProgressBar.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"

namespace {

// Seconds between announcing a wave in Game_Begin and creating its monsters in Game_Begin_2.
constexpr double kWaveDelay = 3.1;

// The battle's atlases: the common ones, then the chapter's monsters and props (challenge and
// boss levels mix all three chapters). Pictures end ".png", atlases ".plist".
std::vector<std::string> Atlas_Names(int chapter) {
    // Nine common names, plus two for a single chapter or six for all three, make 11 or 15.
    // Load_Init states these same totals, so a name added here has to be counted there too.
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

// Needed before Map_ShuZu is indexed: a tap beside the map gives a column or row outside the
// array.
bool Inside(int column, int row) {
    return column >= 0 && column < Map_Columns && row >= 0 && row < Map_Rows;
}

}  // namespace

// --- scene and access --------------------------------------------------------------------

std::unique_ptr<pine::Scene> C_Fight::scene() {
    // The two overlays are siblings of the battle in the same scene and start hidden; GetHelpLayer
    // and GetSetLayer find them again by type.
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_Fight>());
    auto* help = scene->add(std::make_unique<GalleryLayer>());
    help->setVisible(false);
    auto* set = scene->add(std::make_unique<C_Set_Layer>());
    set->setVisible(false);
    return scene;
}

C_Fight* C_Fight::Running() {
    return pine::Stage::shared().runningLayer<C_Fight>();
}

const C_Fight* C_Fight::GetFightThis() {
    return Running();
}

// The battle's own overlays: none while another screen runs.
GalleryLayer* C_Fight::GetHelpLayer() {
    return GetFightThis() ? pine::Stage::shared().runningLayer<GalleryLayer>() : nullptr;
}

C_Set_Layer* C_Fight::GetSetLayer() {
    return GetFightThis() ? pine::Stage::shared().runningLayer<C_Set_Layer>() : nullptr;
}

C_Fight::C_Fight() {
    setClock(Clock_.Shared());
    setBackKeyEnabled(true);
    setKeyEnabled(true);
    Load_Init();
}

// Entities go before the tree: their destructors may look at their pictures' handles only.
C_Fight::~C_Fight() = default;

// --- loading -----------------------------------------------------------------------------

void C_Fight::Load_Init() {
    Win_Size_ = pine::Stage::shared().windowSize();
    const DesignFit fit = DesignScale::uniformFit(ALL_w, ALL_h, Win_Size_);
    Scale_W_ = Scale_H_ = fit.scale;
    Offset_X_True_ = fit.marginOnX;
    Offset_Len_ = fit.margin;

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
    Load_Bar_ = pine::Handle<pine::ProgressBar>(add(std::move(bar))->handle());

    Load_All_ = ALL_MoShi == 2 ? 11 : 15;
    Load_Num_ = 0;
}

void C_Fight::Load_Start() {
    // Only once the battle is on the stage: the screen it replaces has left by then, so emptying
    // the caches cannot pull pictures from under it.
    if (Load_Started_) return;
    Load_Started_ = true;
    pine::FrameCache::shared().clear();
    pine::TextureCache::shared().clear();
    // Failures complete too, so a missing picture never holds the battle back.
    const pine::Handle<C_Fight> self(handle());
    for (const std::string& name : Atlas_Names(ALL_ZhangJie_Num)) {
        pine::TextureCache::shared().loadAsync(name + ".png", [self](const pine::TexturePtr&) {
            if (C_Fight* fight = self.get()) fight->Load_HuiDiao();
        });
    }
}

void C_Fight::Load_HuiDiao() {
    Load_Num_ += 1;
    // Whole percents, as the bar has always counted.
    const int percent = Load_Num_ * 100 / Load_All_;
    if (pine::ProgressBar* bar = Load_Bar_.get()) bar->setPercentage(static_cast<float>(percent));
    if (Load_Num_ == Load_All_) {
        if (pine::ProgressBar* bar = Load_Bar_.get()) bar->removeFromParent();
        Load_Bar_.reset();
        FightScene_Init();
    }
}

void C_Fight::FightScene_Init() {
    MyInit();
    State_.Show();
    // The building lesson starts at once: a countdown to a wave that waits for the lesson would
    // only stand in its way.
    if (Lesson_State_.NewUser_True() && !Lesson_State_.NewUser_Prop()) {
        setTouchEnabled(true);
        Lesson_.Set();
        return;
    }
    DaoJiShi_Show();
}

void C_Fight::MyInit() {
    // Lessons: the first level until it is won once, the second until the prop-card lesson ran.
    if (ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 1 && ALL_GuanQia_1 == 0) {
        Lesson_State_.Start(C_NewUser_State::Building_Lesson);
    } else if (ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 2 && !ALL_PropKard_NewUser) {
        Lesson_State_.Start(C_NewUser_State::Card_Lesson);
        for (int* stock :
             {&ALL_ChaiQianKard_Num, &ALL_BattTopKard_Num, &ALL_XiuFuKard_Num, &ALL_MiMiKard_Num})
            *stock = std::max(*stock, 1);
    } else {
        Lesson_State_.Start(C_NewUser_State::No_Lesson);
    }

    ALL_LS_Battery_XML.Battery_XML_Load();
    ALL_LS_Monster_XML.Monster_XML_Load();
    ALL_LS_Scene_XML.Scene_XML_Load();
    ALL_LS_Bullet_XML.Bullet_XML_Load();
    ALL_LS_Buff_XML.Buff_XML_Load();

    for (const std::string& name : Atlas_Names(ALL_ZhangJie_Num))
        pine::FrameCache::shared().addAtlas(name + ".plist");

    MyInit_2();
    Top_Bar_.Window_Show();
    Root_Init();
    Map_.BackGround_ADD();
    Map_.Map_Show();
    Top_Bar_.Top_Bar_Init();
    Menu_.Window_Init();
    BattleHotkeys::Legend_Add(Menu_.Menu_DiTu.get());
    // The card buttons first: they are on the bar too.
    Kards_.Kard_BTN_Init();
    Top_Bar_.BTN_Init([this] { Menu_.Menu_Menu(); });
    Build_.Battery_BTN_Init();
    Build_.Battery_Gold_True();
    Build_.Operation_Init();
    Menu_.Overlays_Init();
    Kards_.MiMiWuQiKard_Show(ALL_MiMiKard_Num);
    if (ALL_MoShi != 3) Kards_.XiuFuKard_Show(ALL_XiuFuKard_Num);

    Kards_.Cards_Enabled(C_Kard_Bar::K_MiMi | C_Kard_Bar::K_XiuFu, false);
    if (ALL_MoShi != 3) Top_Bar_.all_BoCi_Show(State_.All_BoCi());
}

void C_Fight::MyInit_2() {
    Out_Time_ = 1.0f;
    Clock_.Reset();
    Random_.Seed(static_cast<std::uint64_t>(lrand48()));
    Is_Begin_ = Is_Wave_Wait_ = false;
    Path1_Show_ = Path2_Show_ = false;
    Build_.Reset();
    Beams_.Reset();
    Target_ = C_MB_Target{};
    // Boss levels are one long wave.
    State_.Start(ALL_LS_Scene_XML.Get_InitGold(ALL_GuanQia_Num),
                 ALL_MoShi == 3 ? 1 : ALL_LS_Scene_XML.Get_AllWave(ALL_GuanQia_Num));
    World_.Battery_Count = World_.Prop_Count = World_.Monster_Count = 1;
    World_.Bullet_Count = 0;
    Battery_Price_ = ALL_LS_Battery_XML.Get_Build_Prices();
    Map_.Grid_Reset();

    Path_1_.fill(_Scene_Point_Struct{});
    Path_2_.fill(_Scene_Point_Struct{});
    ALL_LS_Scene_XML.Get_Path_1(ALL_GuanQia_Num, Path_1_);
    ALL_LS_Scene_XML.Get_Path_2(ALL_GuanQia_Num, Path_2_);
    Hero_Point_Count(Path_1_, Hero_Point_, Hero_Point_True_);

    Top_Bar_.Start(ALL_MoShi == 3 ? static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, ALL_GuanQia_Num, 4))
                                  : 0.0f);
}

// The goal is the last point before the first unset one; a path that fills all 50 points has
// no such point and leaves it unset.
void C_Fight::Hero_Point_Count(const _Scene_Path& path, pine::Vec2& point, bool& found) {
    // With points in cells (0,3) and (5,3) and the third unset, the goal is the centre of cell
    // (5,3). If the very first point is unset there is no goal, so `found` stays false and `point`
    // keeps its old value.
    found = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i].X >= 0) continue;
        if (i > 0) {
            point = C_Battle_Map::Cell_Centre(path[i - 1].X, path[i - 1].Y);
            found = true;
        }
        return;
    }
}

void C_Fight::Root_Init() {
    auto root = std::make_unique<pine::Node>();
    root->setScale(Scale_W_, Scale_H_);
    if (Offset_X_True_)
        root->setPosition(Offset_Len_, 0);
    else
        root->setPosition(0, Offset_Len_);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node_ = pine::Handle<pine::Node>(rootNode->handle());
    pine::Node* game = rootNode->add(std::make_unique<pine::Node>(), 1);
    Game_Layer_ = pine::Handle<pine::Node>(game->handle());
    pine::Node* ui = rootNode->add(std::make_unique<pine::Node>(), 2);
    // The bar, its battle menu and overlays work while the battle is paused.
    ui->setClock(pine::Clock::plain());
    UI_Layer_ = pine::Handle<pine::Node>(ui->handle());
    auto creat = std::make_unique<pine::Node>();
    creat->setVisible(false);
    // The build menu opens and closes while paused too.
    creat->setClock(pine::Clock::plain());
    Battery_Creat_Node_ = pine::Handle<pine::Node>(game->add(std::move(creat), 14)->handle());
    Monster_Layer_ = pine::Handle<pine::Node>(game->add(std::make_unique<pine::Node>(), 11)->handle());
}

// --- countdown and waves -----------------------------------------------------------------

void C_Fight::DaoJiShi_Show() {
    pine::Node* game = Game_Layer_.get();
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
                                           if (Lesson_State_.NewUser_True() || Lesson_State_.NewUser_Prop()) {
                                               DaoJiShi_Time_HuiDiao(node);
                                               Lesson_.Set();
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
    if (Lesson_State_.NewUser_True() || Lesson_State_.NewUser_Prop()) setTouchEnabled(true);
}

void C_Fight::Game_Begin() {
    if (Is_Wave_Wait_) return;
    Is_Wave_Wait_ = true;
    Top_Bar_.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, true);
    State_.Next_Wave();
    if (!(Path1_Show_ && Path2_Show_)) {
        std::map<int, _Scene_Monster_Struct> groups;
        ALL_LS_Scene_XML.Get_Monster(ALL_GuanQia_Num, groups, State_.The_BoCi());
        for (const auto& [index, group] : groups) {
            if (group.MonsterPath == 1 && !Path1_Show_) {
                Path1_Show_ = true;
                Map_.Path_Show(C_Battle_Map::Path_Direction(Path_1_), 1);
            } else if (group.MonsterPath != 1 && !Path2_Show_) {
                Path2_Show_ = true;
                Map_.Path_Show(C_Battle_Map::Path_Direction(Path_2_), 2);
            }
        }
    }
    runAction(
        pine::sequence(pine::delay(kWaveDelay), pine::callFunc([this](pine::Node&) { Game_Begin_2(); })));
    if (!Is_Begin_) setTouchEnabled(true);
}

void C_Fight::Game_Begin_2() {
    Is_Wave_Wait_ = false;
    State_.Wave_Arrives();
    Wave_.Monster_Creat();
    if (Is_Begin_) return;
    Is_Begin_ = true;
    // A card without stock stays greyed and untouchable; the card lesson unlocks its own.
    Kards_.Cards_Enabled(C_Kard_Bar::K_MiMi, !Lesson_State_.Locks_Secret_Weapon());
    if (!Lesson_State_.NewUser_Prop()) Kards_.Cards_Enabled(C_Kard_Bar::K_XiuFu, true);
    if (ALL_MoShi != 3) Top_Bar_.Buttons_Enabled(C_Top_Bar::B_JiaSu, true);
    scheduleUpdate();
}

// The frame. The passes only mark what has finished; the world's one sweep at its end erases it.
void C_Fight::update(float dt) {
    Out_Time_ += dt;
    Wave_.Monster_Update(dt);
    Fire_.Battery_Update(dt);
    Fly_.Bullet_UpDate(dt);
    Props_.Prop_Update(dt);
    GetGold_Update(dt);
    if (ALL_MoShi == 3) Top_Bar_.BOSS_Time_Show(dt);
    // The one place anything is erased: the passes only mark.
    World_.Sweep();
}

// --- stage and input ---------------------------------------------------------------------

void C_Fight::onEnter() {
    pine::Layer::onEnter();
    ALL_TheScene = 5;
    // Called on each entry, but Load_Start lets only the first one through.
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

// The Back key closes the open help, settings or battle menu; otherwise it is the battle-menu
// button: nothing before the first wave is launched, during a lesson's or a card's pause, or
// once the battle is ending.
void C_Fight::onBackKey() {
    if (Menu_.Back_Key()) return;
    if ((!Clock_.Is_Paused() || Top_Bar_.Is_KeyPause()) && Top_Bar_.Menu_BTN().isTouchEnabled())
        Menu_.Menu_Menu();
}

bool C_Fight::onKeyPressed(pine::Key key) {
    return Hotkeys_.Key_Pressed(key);
}

void C_Fight::onFocusChanged(bool focused) {
    if (focused)
        Hotkeys_.Focus_Gained();
    else
        Hotkeys_.Focus_Lost();
}

// --- end of a battle ---------------------------------------------------------------------

void C_Fight::Gold_Shown(int gold) {
    Build_.Gold_Shown(gold);
    Top_Bar_.Gold_Show(gold);
}

void C_Fight::Lives_Shown(int lives) {
    Wave_.Hero_DH(lives);
}

void C_Fight::Wave_Shown(int wave) {
    Top_Bar_.The_BoCi_Show(wave);
}

// A level that unlocks a turret kind shows it first; the tap that dismisses it brings the victory.
void C_Fight::Battle_Won() {
    Hotkeys_.Battle_Over();
    if (End_.Battery_Open()) return;
    if (!Clock_.Is_Paused()) Menu_Pause();
    setTouchEnabled(false);
    After_Plain(0.5, [this] { End_.Victory(); });
}

void C_Fight::Battle_Lost() {
    Hotkeys_.Battle_Over();
    if (!Clock_.Is_Paused()) Menu_Pause();
    setTouchEnabled(false);
    After_Plain(0.5, [this] { End_.Defeated(); });
}

void C_Fight::Battle_Over() {
    // An open ring or build menu would take taps beside the window and hide it.
    if (Build_.Is_Operation()) Build_.Operation_Close();
    if (Build_.Is_Battery_Creat()) Build_.Creat_Close();
    Hold_Battle();
    Top_Bar_.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, false);
    setTouchEnabled(false);
}

void C_Fight::Battle_Again() {
    pine::Stage::shared().replaceScene(scene());
}

// --- input -------------------------------------------------------------------------------

pine::Vec2 C_Fight::WindowToLuoJi(pine::Vec2 point) const {
    if (Offset_X_True_)
        point.x -= Offset_Len_;
    else
        point.y -= Offset_Len_;
    return {point.x / Scale_W_, point.y / Scale_H_};
}

bool C_Fight::onTouchBegan(const pine::Touch& touch) {
    const pine::Vec2 point = WindowToLuoJi(touch.location);
    int column = -1;
    int row = -1;
    C_Battle_Map::ShuZu_Count(point, column, row);
    // The lessons decide every tap of their battles.
    if (Lesson_State_.NewUser_True()) {
        Lesson_.Touch(column, row);
        return true;
    }
    Refused_.Check(touch.location);

    if (!Build_.Is_Operation() && !Build_.Is_Battery_Creat() && !Build_.Is_BanQian() && !Props_.Is_Kard_Get &&
        !End_.Is_Battery_Open) {
        if (!Inside(column, row)) return true;
        if (Wave_.Chouse_Monster_PD(point)) {
            GameSound::play(GameSound::kSlide);
            return true;
        }
        const _Map_ShuZu_Struct& cell = Map_.Cell(column, row);
        if (!cell.Map_True) return true;
        if (cell.Empty_True) {
            GameSound::play(GameSound::kSlide);
            Build_.Battery_Creat(column, row);
        } else if (cell.Prop_True) {
            GameSound::play(GameSound::kSlide);
            Props_.FireToProp(cell.Prop_Num);
        } else if (cell.Battery_True) {
            GameSound::play(GameSound::kSlide);
            Build_.Battery_Operation_Show(column, row);
        }
        Build_.Chosen(column, row);
        return true;
    }

    if (End_.Is_Battery_Open) {
        End_.Battery_Open_Dismiss();
        return true;
    }
    if (Props_.Is_Kard_Get) {
        Props_.Kard_Dismiss();
        return true;
    }
    if (Build_.Is_Operation()) {
        Build_.Operation_Close();
        return true;
    }
    if (Build_.Is_Battery_Creat()) {
        Build_.Creat_Close();
        return true;
    }
    // Relocation has no cancel: only a free buildable cell ends it.
    if (Inside(column, row)) {
        const _Map_ShuZu_Struct& cell = Map_.Cell(column, row);
        if (cell.Empty_True && cell.Map_True) {
            Build_.Battery_BanQian(column, row);
            Build_.Chosen(column, row);
        }
    }
    return true;
}

// --- pause -------------------------------------------------------------------------------

void C_Fight::Menu_Pause() {
    Top_Bar_.Paused_Shown(true);
    Clock_.Pause();
    if (!State_.Is_Over())
        Top_Bar_.Buttons_Enabled(C_Top_Bar::B_Menu, true);
    else
        Top_Bar_.Buttons_Enabled(C_Top_Bar::B_Pause | C_Top_Bar::B_Menu, false);
    Kards_.Cards_Enabled(C_Kard_Bar::K_MiMi | C_Kard_Bar::K_XiuFu, false);
    if (ALL_MoShi != 3) Top_Bar_.Buttons_Enabled(C_Top_Bar::B_JiaSu, false);
    if (ALL_Sound) Beams_.ChiXu_Pause();
}

void C_Fight::Menu_UnPause() {
    Top_Bar_.Paused_Shown(false);
    Clock_.Resume();
    if (!Lesson_State_.Locks_Secret_Weapon()) Kards_.Cards_Enabled(C_Kard_Bar::K_MiMi, true);
    Kards_.Cards_Enabled(C_Kard_Bar::K_XiuFu, true);
    if (ALL_MoShi != 3) Top_Bar_.Buttons_Enabled(C_Top_Bar::B_JiaSu, true);
    Top_Bar_.Buttons_Enabled(C_Top_Bar::B_Menu, true);
    if (ALL_Sound) Beams_.ChiXu_Resume();
}

void C_Fight::Hold_Battle() {
    if (!Clock_.Is_Paused()) Menu_Pause();
}

void C_Fight::Release_Battle() {
    if (Clock_.Is_Paused() && !State_.Is_Over()) Menu_UnPause();
}

void C_Fight::After_Plain(double seconds, std::function<void()> then) {
    // The bar runs at the plain pace; without it (never in a built battle) the battle itself.
    pine::Node* host = UI_Layer_.get();
    if (!host) host = this;
    host->runAction(pine::sequence(pine::delay(seconds),
                                   pine::callFunc([then = std::move(then)](pine::Node&) { then(); })));
}

// --- pop-ups -----------------------------------------------------------------------------

void C_Fight::GetGold_Update(float dt) {
    for (const auto& popUp : World_.Pop_Ups()) {
        if (popUp->GetGold_Time > 0) {
            popUp->GetGold_Time -= dt;
            continue;
        }
        if (pine::Sprite* node = popUp->GetGold_Node.get()) node->removeFromParent();
        popUp->Is_Finished = true;
    }
}

// --- driver dump -------------------------------------------------------------------------

namespace {

template <class List>
void Dump_List(pine::JsonWriter& json, const List& list) {
    json.beginArray();
    for (const auto& e : list) e->Dump(json);
    json.endArray();
}

// Written as pairs, for example [[0,3],[5,3]], ending at the first unset point just as
// Hero_Point_Count does.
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
    json.key("Gold").value(State_.Gold());
    json.key("Hero_Life").value(State_.Hero_Life());
    json.key("The_BoCi").value(State_.The_BoCi());
    json.key("All_BoCi").value(State_.All_BoCi());
    json.key("Load_Num").value(Load_Num_);
    json.key("Load_All").value(Load_All_);
    json.key("Is_Pause").value(Clock_.Is_Paused());
    json.key("Is_JiaSu").value(Clock_.Is_Speed_Up());
    json.key("Is_Begin").value(Is_Begin_);
    json.key("Is_Wave_Wait").value(Is_Wave_Wait_);
    json.key("Is_Defeated").value(State_.Is_Defeated());
    json.key("Is_Over").value(State_.Is_Over());
    json.key("Is_MiMi").value(Kards_.Is_MiMi);
    json.key("Is_ZhenDong").value(Kards_.Is_ZhenDong);
    json.key("Path1_Show").value(Path1_Show_);
    json.key("Path2_Show").value(Path2_Show_);
    json.key("NewUser_True").value(Lesson_State_.NewUser_True());
    json.key("NewUser_Prop").value(Lesson_State_.NewUser_Prop());
    json.key("NewUser_Step").value(Lesson_State_.NewUser_Step());
    json.key("NewUser_Gift").value(Lesson_State_.NewUser_Gift());
    json.key("NewUser_Gift_Done").value(Lesson_State_.NewUser_Gift_Done());
    json.key("NewUser_Gift_Show").value(Lesson_State_.NewUser_Gift_Show());
    // The lesson overlay's pictures, by name.
    json.key("NewUser_Node").beginArray();
    if (pine::Node* overlay = Lesson_.NewUser_Node.get())
        for (const auto& child : overlay->children())
            if (const auto* picture = dynamic_cast<const pine::Sprite*>(child.get());
                picture && picture->frame())
                json.value(picture->frame()->name);
    json.endArray();
    json.key("Update_Scheduled").value(isUpdateScheduled());
    json.key("Out_Time").value(Out_Time_);
    json.key("Boss_Time").value(Top_Bar_.Boss_Time());
    json.key("Battery_Count").value(World_.Battery_Count);
    json.key("Prop_Count").value(World_.Prop_Count);
    json.key("Monster_Count").value(World_.Monster_Count);
    json.key("Bullet_Count").value(World_.Bullet_Count);
    json.key("MB_Monster").value(Target_.MB_Monster());
    json.key("MB_Prop").value(Target_.MB_Prop());
    json.key("MB_Num").value(Target_.MB_Num());
    json.key("MB_Prop_True").value(Target_.MB_Prop_True());
    json.key("Is_Battery_Creat").value(Build_.Is_Battery_Creat());
    json.key("Is_Operation").value(Build_.Is_Operation());
    json.key("Is_BanQian").value(Build_.Is_BanQian());
    json.key("Is_KeyPause").value(Top_Bar_.Is_KeyPause());
    json.key("Is_Kard_Get").value(Props_.Is_Kard_Get);
    json.key("Kard_Get_ID").value(Props_.Kard_Get_ID);
    json.key("Is_Battery_Open").value(End_.Is_Battery_Open);
    json.key("Scale_W").value(Scale_W_);
    json.key("Offset_Len").value(Offset_Len_);
    json.key("Offset_X_True").value(Offset_X_True_);
    json.key("Path_1");
    Dump_Path(json, Path_1_);
    json.key("Path_2");
    Dump_Path(json, Path_2_);
    json.key("Battery_List");
    Dump_List(json, World_.Batteries());
    json.key("Monster_List");
    Dump_List(json, World_.Monsters());
    json.key("Bullet_List");
    Dump_List(json, World_.Bullets());
    json.key("Prop_List");
    Dump_List(json, World_.Props());
    json.key("Map_ShuZu").beginArray();
    for (const auto& column : Map_.Cells()) {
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
