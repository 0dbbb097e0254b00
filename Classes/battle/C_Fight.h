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
//   Lesson   C_NewUser       the two first-play lessons (where they stand: C_NewUser_State)
//   Hotkeys  BattleHotkeys   the battle's keys
//   Refused  RefusedTap      why a greyed control refuses a tap
//
// Each part is given what it uses and lives as long as the battle; none includes this file, and
// what they tell the battle comes through C_Battle_Events. Entities get what they need (the
// world) as arguments. Scene nodes are owned by the tree; members keep pine::Handle<T>. The
// battle's state is private and its parts are handed out const: the screens, the driver and the
// autoplayer read them through GetFightThis() and the accessors below, and the tests act on a
// running battle through BattleSetup.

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
    // The running battle, read-only; null when none. The tests, the fuzz harness and the
    // benchmarks act on it through BattleSetup.
    static const C_Fight* GetFightThis();
    static GalleryLayer* GetHelpLayer();
    static C_Set_Layer* GetSetLayer();

    // Enables the Back key and the keys, starts Load_Init.
    C_Fight();
    ~C_Fight() override;
    C_Fight(const C_Fight&) = delete;
    C_Fight& operator=(const C_Fight&) = delete;

    // One battle picture arrived; the last one builds the battlefield.
    void Load_HuiDiao();
    // Announces the next wave (its road's hint), whose monsters come 3.1 s later.
    void Game_Begin();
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
    // Pop-ups whose time is up go.
    void GetGold_Update(float dt);

    // The "battle" object of the driver's dump.
    void Dump(pine::JsonWriter& json) const;

    // --- the parts -----------------------------------------------------------------------
    // Read-only: the battle's buttons and taps act through the parts' own operations, and so do
    // the tests through BattleSetup.
    const C_Battle_World& World() const { return World_; }
    const C_Battle_State& State() const { return State_; }
    const C_Battle_Clock& Clock() const { return Clock_; }
    const C_Battle_Random& Random() const { return Random_; }
    const C_MB_Target& Target() const { return Target_; }
    const C_Battle_Map& Map() const { return Map_; }
    const C_Wave& Wave() const { return Wave_; }
    const C_Beam_Sounds& Beams() const { return Beams_; }
    const C_Battery_Fire& Fire() const { return Fire_; }
    const C_Bullet_Fly& Fly() const { return Fly_; }
    const C_Prop_Reward& Props() const { return Props_; }
    const C_Top_Bar& Top_Bar() const { return Top_Bar_; }
    const C_Build_Menu& Build() const { return Build_; }
    const C_Battle_Menu& Menu() const { return Menu_; }
    const C_End_Window& End() const { return End_; }
    const C_Kard_Bar& Kards() const { return Kards_; }
    const C_NewUser& Lesson() const { return Lesson_; }
    const C_NewUser_State& Lesson_State() const { return Lesson_State_; }

    // --- the battle's own state, read-only -----------------------------------------------
    // Scene nodes: the root (on the layer, scaled to design units), the battlefield on it (z 1),
    // the bar layer (z 2), the monsters' layer on the field (z 11) and the build menu's node
    // (field z 14, hidden).
    const pine::Handle<pine::Node>& Root_Node() const { return Root_Node_; }
    const pine::Handle<pine::Node>& Game_Layer() const { return Game_Layer_; }
    const pine::Handle<pine::Node>& UI_Layer() const { return UI_Layer_; }
    const pine::Handle<pine::Node>& Monster_Layer() const { return Monster_Layer_; }
    const pine::Handle<pine::Node>& Battery_Creat_Node() const { return Battery_Creat_Node_; }
    float Scale_W() const { return Scale_W_; }
    float Scale_H() const { return Scale_H_; }
    bool Offset_X_True() const { return Offset_X_True_; }  // bars left and right
    float Offset_Len() const { return Offset_Len_; }       // letterbox margin, screen units
    // The build prices, [kind] (0 unused).
    const std::array<int, Battery_Kinds + 1>& Battery_Price() const { return Battery_Price_; }
    float Out_Time() const { return Out_Time_; }  // game seconds since the last release
    bool Is_Begin() const { return Is_Begin_; }   // the first wave came
    bool Is_Wave_Wait() const { return Is_Wave_Wait_; }
    bool Path1_Show() const { return Path1_Show_; }
    bool Path2_Show() const { return Path2_Show_; }
    const _Scene_Path& Path_1() const { return Path_1_; }
    const _Scene_Path& Path_2() const { return Path_2_; }
    pine::Vec2 Hero_Point() const { return Hero_Point_; }
    bool Hero_Point_True() const { return Hero_Point_True_; }  // path 1 ends inside its 50 points
    const pine::Handle<pine::ProgressBar>& Load_Bar() const { return Load_Bar_; }
    int Load_All() const { return Load_All_; }
    int Load_Num() const { return Load_Num_; }

  private:
    friend struct BattleSetup;
    static C_Fight* Running();

    void Load_Init();
    // Empties the caches and starts the picture loads; runs when the battle enters the stage.
    void Load_Start();
    void FightScene_Init();
    void MyInit();
    void MyInit_2();
    void Root_Init();
    void DaoJiShi_Show();  // the three-second countdown
    void DaoJiShi_Sound_HuiDiao();
    void DaoJiShi_Time_HuiDiao(pine::Node& node);
    void Game_Begin_2();
    // Runs `then` after `seconds` at the step's own pace whatever the battle's clock: the
    // endings run while the battle is paused.
    void After_Plain(double seconds, std::function<void()> then);
    static void Hero_Point_Count(const _Scene_Path& path, pine::Vec2& point, bool& found);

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
    void Lesson_Step_Done() override { Lesson_.Set(); }
    void Lesson_Gift_Due() override { Lesson_.Gift(); }
    // Closes the ring and the build menu, holds the battle, locks the bar's pause and menu and
    // the field's taps.
    void Battle_Over() override;
    void Battle_Again() override;

    // Scene nodes.
    pine::Handle<pine::Node> Root_Node_;
    pine::Handle<pine::Node> Game_Layer_;
    pine::Handle<pine::Node> UI_Layer_;
    pine::Handle<pine::Node> Monster_Layer_;
    pine::Handle<pine::Node> Battery_Creat_Node_;
    pine::Handle<pine::Sprite> DaoJiShi_DiTu;
    float Scale_W_ = 1.0f, Scale_H_ = 1.0f;
    bool Offset_X_True_ = false;
    float Offset_Len_ = 0.0f;
    pine::Size Win_Size_;

    std::array<int, Battery_Kinds + 1> Battery_Price_{};
    float Out_Time_ = 1.0f;
    bool Is_Begin_ = false;
    bool Is_Wave_Wait_ = false;
    bool Path1_Show_ = false;
    bool Path2_Show_ = false;

    // Level geometry.
    _Scene_Path Path_1_;
    _Scene_Path Path_2_;
    pine::Vec2 Hero_Point_;
    bool Hero_Point_True_ = false;

    // Loading.
    pine::Handle<pine::ProgressBar> Load_Bar_;
    int Load_All_ = 0;
    int Load_Num_ = 0;
    bool Load_Started_ = false;

    // Pause and speed-up: the battle layer runs on it.
    C_Battle_Clock Clock_;
    // Gold, lives, waves and the ending; only its operations change them.
    C_Battle_State State_{*this};
    // The rules' dice, seeded from the game's generator when the battle starts.
    C_Battle_Random Random_;
    // Where the lessons stand; the step machine is Lesson_.
    C_NewUser_State Lesson_State_;

    // Entities and the forced target; then the parts, which may look at both.
    C_Battle_World World_;
    C_MB_Target Target_;
    // Before the parts that read its boss clock.
    C_Top_Bar Top_Bar_{{State_, Clock_, *this, Offset_Len_, UI_Layer_, Game_Layer_, *this}};
    C_Battle_Map Map_{{World_, Target_, State_, Lesson_State_, Battery_Price_, Path_1_, Path_2_, *this,
                       Game_Layer_, Scale_H_, Win_Size_}};
    C_Wave Wave_{{World_, Target_, State_, Fly_, Lesson_State_, Game_Layer_, Monster_Layer_, Path_1_, Path_2_,
                  Hero_Point_, Out_Time_, Is_Wave_Wait_, *this}};
    C_Beam_Sounds Beams_{World_};
    C_Battery_Fire Fire_{World_, Fly_, Beams_, *this};
    C_Bullet_Fly Fly_{World_, Beams_, Target_, Clock_, Random_, Game_Layer_, Top_Bar_};
    C_Prop_Reward Props_{{World_, Target_, State_, Random_, Map_, Wave_, Fly_, Top_Bar_, Game_Layer_, *this}};
    C_Build_Menu Build_{{World_, State_, Map_, Beams_, Lesson_State_, Battery_Price_, Game_Layer_,
                         Battery_Creat_Node_, *this, *this}};
    C_Battle_Menu Menu_{{World_, State_, Clock_, Lesson_State_, Top_Bar_, Kards_, Build_, UI_Layer_, *this,
                         Is_Begin_, *this}};
    C_End_Window End_{{State_, Lesson_State_, Game_Layer_, Top_Bar_.Boss_Time(), *this}};
    C_Kard_Bar Kards_{{World_, State_, Clock_, Lesson_State_, Top_Bar_, Game_Layer_, *this, *this}};
    C_NewUser Lesson_{{Lesson_State_, Clock_, Map_, Build_, Kards_, Top_Bar_, *this, UI_Layer_, Scale_W_,
                       Scale_H_, Offset_X_True_, Offset_Len_, *this}};
    BattleHotkeys Hotkeys_{{Top_Bar_, Menu_, Build_, State_, *this}};
    RefusedTap Refused_{{State_, Clock_, Kards_, Build_, Battery_Price_, World_, UI_Layer_}};
};
