#pragma once
// The battle screen. One C_Fight runs while a battle runs. It loads the battle's pictures behind
// a bar, builds the battlefield, counts down, launches the waves, takes the taps on the field and
// drives the frame; everything else is done by its parts, each in its own files:
//
//   World    C_Battle_World  the five entity lists, Find_* by serial, the one sweep
//   Target   C_MB_Target     the forced target and its marker
//   Map      C_Battle_Map    background, tiled map, the grid, props and turrets put on it
//   Wave     C_Wave          monsters, waves, the hero
//   Fire     C_Battery_Fire  the turrets' targets and shots, beam sounds
//   Fly      C_Bullet_Fly    bullets, hits, area damage
//   Props    C_Prop_Reward   props' burns, destruction and rewards, the card window
//   Top_Bar  C_Top_Bar       the top bar and its buttons
//   Build    C_Build_Menu    the build menu, the turret ring, relocation
//   Menu     C_Battle_Menu   the battle menu and its help and settings overlays
//   End      C_End_Window    the new-turret, victory and defeat windows, saved progress
//   Kards    C_Kard_Bar      the repair and secret-weapon cards
//   Lesson   C_NewUser       the two first-play lessons
//
// The parts hold a reference to the battle and live as long as it does. Entities get what they
// need (the world) as arguments; only the driver and the tests ask for GetFightThis(). Scene nodes
// are owned by the tree; members keep pine::Handle<T>. The names the driver, the tests and the
// lessons use stay reachable here: the core state as members or references into the parts, the
// handlers as forwarding calls.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "battle/BattleHotkeys.h"
#include "battle/C_Battery.h"
#include "battle/C_Battery_Fire.h"
#include "battle/C_Battle_Clock.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_Map.h"
#include "battle/C_Battle_Menu.h"
#include "battle/C_Battle_Random.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Beam_Sounds.h"
#include "battle/C_Build_Menu.h"
#include "battle/C_Bullet_Fly.h"
#include "battle/C_End_Window.h"
#include "battle/C_Kard_Bar.h"
#include "battle/C_MB_Target.h"
#include "battle/C_NewUser.h"
#include "battle/C_NewUser_State.h"
#include "battle/C_Prop_Reward.h"
#include "battle/C_Top_Bar.h"
#include "battle/C_Wave.h"
#include "battle/RefusedTap.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/JsonWriter.h"
#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class GalleryLayer;
class C_Set_Layer;

class C_Fight : public pine::Layer, private C_Battle_State::Display, private C_Battle_Events {
  public:
    // A scene holding a new battle, then the help and settings overlays, both hidden.
    static std::unique_ptr<pine::Scene> scene();
    // The running battle; null when none. For the driver and the tests.
    static C_Fight* GetFightThis();
    static GalleryLayer* GetHelpLayer();
    static C_Set_Layer* GetSetLayer();

    // Enables the Back key and the keys, starts Load_Init.
    C_Fight();
    ~C_Fight() override;

    // --- lifecycle and loading --------------------------------------------------------
    void Load_Init();
    // Empties the caches and starts the picture loads; runs when the battle enters the stage.
    void Load_Start();
    void Load_HuiDiao();
    void FightScene_Init();
    void MyInit();
    void MyInit_2();
    void DaoJiShi_Show();  // the three-second countdown
    void DaoJiShi_Sound_HuiDiao();
    void DaoJiShi_Time_HuiDiao(pine::Node& node);
    void Game_Begin();
    void Game_Begin_2();
    // The frame, in game time (the battle's clock: twice the step under speed-up, none while
    // paused): monsters, turrets, bullets, props, pop-ups and the boss clock, in that order.
    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackKey() override;
    // Keys and focus loss: BattleHotkeys.
    bool onKeyPressed(pine::Key key) override;
    void onFocusChanged(bool focused) override;
    // A tap on the field: the lesson's, a dismissed window's, an open menu's, or else a monster
    // to force, a free cell to build on, a prop to force or a turret's ring.
    bool onTouchBegan(const pine::Touch& touch) override;
    // Screen units (the layer's space) to design units.
    pine::Vec2 WindowToLuoJi(pine::Vec2 point) const;
    // The battle's clock stops (and with it everything on the field), the beam loops and the
    // bar's holders too; and it goes on.
    void Menu_Pause();
    void Menu_UnPause();
    // Runs `then` after `seconds` at the step's own pace whatever the battle's clock: the
    // endings and the lesson's waits run while the battle is paused.
    void After_Plain(double seconds, std::function<void()> then);
    // Pop-ups whose time is up go.
    void GetGold_Update(float dt);

    // --- the first-play lessons (C_NewUser) ---------------------------------------------
    // Rebuilds the lesson overlay and performs the current step.
    void NewUser_Set();
    // Removes a finished lesson picture from its parent.
    void NewUser_HuiDiao(pine::Node& node);
    // The card lesson keeps the secret weapon locked until its own step unlocks it.
    bool MiMi_Lesson_Lock() const { return Lesson_State.Locks_Secret_Weapon(); }

    // --- references by serial (null once erased) --------------------------------------
    C_Monster* Find_Monster(int serial) const { return World.Find_Monster(serial); }
    C_Prop* Find_Prop(int serial) const { return World.Find_Prop(serial); }
    C_Battery* Find_Battery(int serial) const { return World.Find_Battery(serial); }
    C_Bullet* Find_Bullet(int serial) const { return World.Find_Bullet(serial); }
    C_Monster* MB_Monster_Get() const { return Target.Monster(World); }
    C_Prop* MB_Prop_Get() const { return Target.Prop(World); }

    // The "battle" object of the driver's dump.
    void Dump(pine::JsonWriter& json) const;

    // --- the parts' operations under their old names ------------------------------------
    static void ShuZu_Count(pine::Vec2 point, int& column, int& row) {
        C_Battle_Map::ShuZu_Count(point, column, row);
    }
    static pine::Vec2 Cell_Centre(int column, int row) { return C_Battle_Map::Cell_Centre(column, row); }
    static int Path_Direction(const _Scene_Path& path) { return C_Battle_Map::Path_Direction(path); }
    C_Battery* ADD_Battery(int kind, pine::Vec2 position, int level, bool free) {
        return Map.ADD_Battery(kind, position, level, free);
    }
    void Remove_Prop(int kind, int column, int row) { Map.Remove_Prop(kind, column, row); }
    void ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                     float monsterSpeed, int deadGold, int z) {
        Wave.ADD_Monster(monsterId, boss, elite, monsterPath, monsterLife, monsterSpeed, deadGold, z);
    }
    void Monster_Dead() { Wave.Monster_Dead(); }
    void Hero_DH(int life) { Wave.Hero_DH(life); }
    bool Chouse_Monster_PD(pine::Vec2 point) { return Wave.Chouse_Monster_PD(point); }
    void Battery_Update(float dt) { Fire.Battery_Update(dt); }
    void Battery_MB_Chouse(C_Battery& battery) { Fire.Battery_MB_Chouse(battery); }
    bool Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) const {
        return Fire.Battery_Fire_PD(battery, monster);
    }
    bool Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) const {
        return Fire.Battery_Fire_PD_Prop(battery, prop);
    }
    void Battery_Fire(C_Battery& battery) { Fire.Battery_Fire(battery); }
    static int ChiXu_Index(int kind) { return C_Beam_Sounds::ChiXu_Index(kind); }
    void ADD_Bullet(C_Battery& battery, float angle) { Fly.ADD_Bullet(battery, angle); }
    void Bullet_Update(float dt) { Fly.Bullet_Update(dt); }
    void Bullet_Dead() { Fly.Bullet_Dead(); }
    void Prop_Dead_Bullet_Remove(C_Prop& prop) { Fly.Prop_Dead_Bullet_Remove(prop); }
    void Prop_Update(float dt) { Props.Prop_Update(dt); }
    void Kard_Dismiss() { Props.Kard_Dismiss(); }
    void Gold_Show(int gold) { Top_Bar.Gold_Show(gold); }
    void Menu_JiaSu() { Top_Bar.Menu_JiaSu(); }
    void Menu_KeyPause() { Top_Bar.Menu_KeyPause(); }
    void Battery_Creat(int column, int row) { Build.Battery_Creat(column, row); }
    void Menu_Battery(int number) { Build.Menu_Battery(number); }
    void Battery_Operation_Show(int column, int row) { Build.Battery_Operation_Show(column, row); }
    void Operation_Close() { Build.Operation_Close(); }
    void Menu_LevelUp() { Build.Menu_LevelUp(); }
    void Menu_Sell() { Build.Menu_Sell(); }
    void Menu_ShengJi() { Build.Menu_ShengJi(); }
    void Menu_BanQian() { Build.Menu_BanQian(); }
    void Battery_BanQian(int column, int row) { Build.Battery_BanQian(column, row); }
    void Menu_Menu() { Menu.Menu_Menu(); }
    void Menu_Again() { Menu.Menu_Again(); }
    void Menu_Help() { Menu.Menu_Help(); }
    void Menu_Set() { Menu.Menu_Set(); }
    void Menu_GuanQiaChouse() { Menu.Menu_GuanQiaChouse(); }
    void Menu_BackGame() { Menu.Menu_BackGame(); }
    void Victory() { End.Victory(); }
    void Defeated() { End.Defeated(); }
    static int Victory_Stars(int moShi, int heroLife, float bossTime, float bossLimit) {
        return C_End_Window::Victory_Stars(moShi, heroLife, bossTime, bossLimit);
    }
    static void Victory_Save(int stars) { C_End_Window::Victory_Save(stars); }
    static bool Next_Exists() { return C_End_Window::Next_Exists(); }
    static bool Next_Open() { return C_End_Window::Next_Open(); }
    static int Battery_Open_Kind(int chapter, int level) {
        return C_End_Window::Battery_Open_Kind(chapter, level);
    }
    void Menu_MiMi() { Kards.Menu_MiMi(); }
    void Menu_XiuFu() { Kards.Menu_XiuFu(); }

    // ===================================================================================
    // State. Public: the parts work on it.

    // Scene nodes.
    pine::Handle<pine::Node> Root_Node;           // on the layer, scaled to design units
    pine::Handle<pine::Node> Game_Layer;          // battlefield, Root_Node z 1
    pine::Handle<pine::Node> UI_Layer;            // top bar, Root_Node z 2
    pine::Handle<pine::Node> Monster_Layer;       // Game_Layer z 11
    pine::Handle<pine::Node> Battery_Creat_Node;  // build menu, Game_Layer z 14, hidden
    float Scale_W = 1.0f, Scale_H = 1.0f;
    bool Offset_X_True = false;  // bars left and right
    float Offset_Len = 0.0f;     // letterbox margin, screen units
    pine::Size Win_Size;

    // Pause and speed-up: the battle layer runs on it.
    C_Battle_Clock Clock;
    // Gold, lives, waves and the ending; only its operations change them.
    C_Battle_State State{*this};
    // The rules' dice, seeded from the game's generator when the battle starts.
    C_Battle_Random Random;

    // Where the lessons stand; the step machine is Lesson.
    C_NewUser_State Lesson_State;

    // Entities and the forced target; then the parts, which may look at both.
    C_Battle_World World;
    C_MB_Target Target;
    C_Battle_Map Map{{World, Target, State, Lesson_State, Battery_Price, Path_1, Path_2, *this, Game_Layer,
                      Scale_H, Win_Size}};
    C_Wave Wave{{World, Target, State, Fly, Lesson_State, Game_Layer, Monster_Layer, Path_1, Path_2,
                 Hero_Point, Out_Time, Is_Wave_Wait, *this}};
    C_Beam_Sounds Beams{World};
    C_Battery_Fire Fire{World, Fly, Beams, *this};
    C_Bullet_Fly Fly{World, Beams, Target, Clock, Random, Game_Layer, Top_Bar};
    C_Prop_Reward Props{
        {World, Target, State, Random, Map, Wave, Fly, Top_Bar, Boss_Time, Game_Layer, *this}};
    C_Top_Bar Top_Bar{{State, Clock, *this, Offset_Len, UI_Layer, Game_Layer, Boss_Time, *this}};
    C_Build_Menu Build{{World, State, Map, Beams, Lesson_State, Battery_Price, Game_Layer, Battery_Creat_Node,
                        *this, *this}};
    C_Battle_Menu Menu{
        {World, State, Clock, Lesson_State, Top_Bar, Kards, Build, UI_Layer, *this, Is_Begin, *this}};
    C_End_Window End{{State, Lesson_State, Game_Layer, Boss_Time, *this}};
    C_Kard_Bar Kards{{World, State, Clock, Lesson_State, Top_Bar, Game_Layer, *this, *this}};
    C_NewUser Lesson{{Lesson_State, Clock, Map, Build, Kards, Top_Bar, *this, UI_Layer, Scale_W, Scale_H,
                      Offset_X_True, Offset_Len, *this}};
    BattleHotkeys Hotkeys{{Top_Bar, Menu, Build, State, *this}};
    RefusedTap Refused{{State, Clock, Kards, Build, Battery_Price, World, UI_Layer}};

    // Under their old names.
    int& Battery_Count = World.Battery_Count;
    int& Prop_Count = World.Prop_Count;
    int& Monster_Count = World.Monster_Count;
    int& Bullet_Count = World.Bullet_Count;
    int& MB_Monster = Target.MB_Monster;
    int& MB_Prop = Target.MB_Prop;
    int& MB_Num = Target.MB_Num;
    bool& MB_Prop_True = Target.MB_Prop_True;
    pine::Handle<pine::Sprite>& MB_Sprite = Target.MB_Sprite;
    _Map_ShuZu& Map_ShuZu = Map.Map_ShuZu;
    bool& Is_Battery_Creat = Build.Is_Battery_Creat;  // build menu open
    bool& Is_Operation = Build.Is_Operation;          // turret ring open
    bool& Is_BanQian = Build.Is_BanQian;              // relocation under way
    bool& Is_KeyPause = Top_Bar.Is_KeyPause;          // paused by the button
    bool& Is_Kard_Get = Props.Is_Kard_Get;            // a monster card's window is on screen
    int& Kard_Get_ID = Props.Kard_Get_ID;
    bool& Is_Battery_Open = End.Is_Battery_Open;  // the new-turret window is on screen
    bool& Is_MiMi = Kards.Is_MiMi;                // the secret weapon is under way
    bool& Is_ZhenDong = Kards.Is_ZhenDong;

    // Economy.
    std::array<int, Battery_Kinds + 1> Battery_Price{};  // [kind], 0 unused
    float Out_Time = 1.0f;                               // game seconds since the last release
    float Boss_Time = 0.0f;                              // boss mode: game seconds left

    // Flags.
    bool Is_Begin = false;
    bool Is_Wave_Wait = false;
    bool Path1_Show = false;
    bool Path2_Show = false;

    // The lessons' state, in C_NewUser_State.
    bool& NewUser_True = Lesson_State.NewUser_True;
    bool& NewUser_Prop = Lesson_State.NewUser_Prop;
    bool& NewUser_Boost = Lesson_State.NewUser_Boost;
    bool& NewUser_Wait = Lesson_State.NewUser_Wait;
    bool& NewUser_Ready = Lesson_State.NewUser_Ready;
    int& NewUser_Step = Lesson_State.NewUser_Step;
    bool& NewUser_Gift = Lesson_State.NewUser_Gift;
    bool& NewUser_Gift_Done = Lesson_State.NewUser_Gift_Done;
    bool& NewUser_Gift_Show = Lesson_State.NewUser_Gift_Show;
    pine::Handle<pine::Node>& NewUser_Node = Lesson.NewUser_Node;

    // Level geometry.
    _Scene_Path Path_1;
    _Scene_Path Path_2;
    pine::Vec2 Hero_Point;
    bool Hero_Point_True = false;  // path 1 ends inside its 50 points

    // Loading.
    pine::Handle<pine::ProgressBar> Load_Bar;
    int Load_All = 0;
    int Load_Num = 0;
    bool Load_Started = false;

  private:
    // What the player sees of State.
    void Gold_Shown(int gold) override;
    void Lives_Shown(int lives) override;
    void Wave_Shown(int wave) override;
    // The endings. The victory: pause, and its window half a second later (after the new-turret
    // window a level unlocks, when it does). The defeat: pause, and its window half a second later.
    void Battle_Won() override;
    void Battle_Lost() override;
    // What the parts tell the battle.
    void Pause_Battle() override { Menu_Pause(); }
    void Resume_Battle() override { Menu_UnPause(); }
    void Hold_Battle() override;
    void Release_Battle() override;
    void Wave_Wanted() override { Game_Begin(); }
    void Lesson_Step_Done() override { Lesson.Set(); }
    void Lesson_Gift_Due() override { Lesson.Gift(); }
    // Closes the ring and the build menu, holds the battle, locks the bar's pause and menu and
    // the field's taps.
    void Battle_Over() override;
    void Battle_Again() override;

    void Root_Init();
    static void Hero_Point_Count(const _Scene_Path& path, pine::Vec2& point, bool& found);

    pine::Handle<pine::Sprite> DaoJiShi_DiTu;
};
