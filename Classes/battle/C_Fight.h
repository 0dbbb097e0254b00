#pragma once
// The battle screen. One C_Fight runs while a battle runs; every entity and handler reaches it
// through GetFightThis(). It owns the five entity lists, loads the battle's pictures behind a
// bar, builds the battlefield and the top bar, counts down, launches the waves and drives the
// simulation from one per-step update.
//
// Entities and references (the rules every battle file keeps):
// - Each list is a std::vector of std::unique_ptr, appended in creation order. Serials grow with
//   creation, so every list is also sorted by serial and Find_* is a binary search.
// - An entity never holds a pointer to another entity beyond the current call: it keeps the
//   serial (0 = none) and asks Find_Monster / Find_Prop / Find_Battery / Find_Bullet, which
//   answer null once the entity has been erased. Forced targets (MB_Monster, MB_Prop) follow the
//   same rule.
// - Erasing happens only at the sweep points, never while that list is being walked:
//   Monster_Dead (monsters), Bullet_Dead (bullets), the destruction step of Prop_Update (props),
//   selling (turrets, from a touch, outside the frame step). Anywhere else an entity is only
//   marked finished (a bullet's Bullet_Remove, a monster's Remove_Monster) and the next sweep
//   erases it. Walks that may append to the list they walk go by index.
// - Scene nodes are owned by the tree; members keep pine::Handle<T>.
//
// The operations of monsters, turrets and bullets declared below (the frame's shares, spawning,
// target choice, hits) are defined beside their entities, in C_Fight_Monster.cpp,
// C_Fight_Battery.cpp and C_Fight_Bullet.cpp.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Audio.h"
#include "pine/JsonWriter.h"
#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class C_Monster;
class C_Battery;
class C_Bullet;
class C_Prop;
class C_GetGold;
class GalleryLayer;
class C_Set_Layer;
namespace pine {
class ProgressBar;
}

// What the battle's own files use of the entities (plain classes, public fields named as the
// game names them, defaults as below):
//   C_Monster: int Monster_Num (serial); bool Is_Move, Is_Live, Is_Remove; void Monster_Pause(),
//     Monster_Resum(); void Dump(pine::JsonWriter&) const.
//   C_Bullet:  int Bullet_Num (serial); int MB_Type, MB_Monster, MB_Prop (serials); bool Is_Live,
//     Is_Show, Is_Dead, Is_ChiXu; void Dump(pine::JsonWriter&) const.
//   C_Battery (made by ADD_Battery, which fills every field):
//     pine::Handle<pine::Sprite> Battery_DiTu, Battery_Sprite, FanWei_Sprite, LevelUp_Sprite;
//     int MB_Type = 0, MB_Monster = 0, MB_Prop = 0 (serials); int Battery_Level, LevelUp_Gold,
//     Bullet_Num, Battery_Buff, Fire_Type, Battery_Num, Battery_ID, FanWei_Tag, Battery_Editor;
//     float Battery_ATK, Battery_R, Battery_Angle = 0, Fire_Time = 0, CD_Time;
//     bool Is_Follow = true, Is_Rotate_Bullet = false, Is_NotRotate = false, Is_Fire_DH = true,
//     Is_Live = true; std::vector<pine::SpriteFramePtr> Fire_DH (the firing frames, played
//     once at 0.05 s each; empty = none);
//     void Battery_XuanZhuan() (aim at the current target); void Level_Up() (defined in
//     C_Battery_LevelUp.cpp, beside the placement); void Dump(pine::JsonWriter&) const.
//   Dump writes one JSON object of the entity's fields by their names, including its serial,
//   kind, level, life, flags, target and its picture's position as "x", "y" (design units).

// Grid: 13 columns x 7 rows of 60 x 60 design units from (10, 0); the band above row 6 is the
// top bar's.
inline constexpr int Map_Columns = 13;
inline constexpr int Map_Rows = 7;
inline constexpr float Map_Cell = 60.0f;
inline constexpr float Map_Left = 10.0f;

struct _Map_ShuZu_Struct {
    int X = 0;             // column
    int Y = 0;             // row
    int Battery_ID = -1;   // kind of the turret standing here
    int Prop_ID = -1;      // kind of the prop covering the cell (0 once it is gone)
    int Battery_Num = -1;  // that turret's serial
    int Prop_Num = -1;     // that prop's serial (0 once it is gone)
    bool Map_True = true;  // the terrain allows building
    bool Empty_True = true;
    bool Prop_True = false;
    bool Battery_True = false;
};

// Indexed [column][row].
using _Map_ShuZu = std::array<std::array<_Map_ShuZu_Struct, Map_Rows>, Map_Columns>;

template <class T>
using C_Entity_List = std::vector<std::unique_ptr<T>>;

// The three beam kinds with a loop sound each: 5, 11, 17.
inline constexpr int ChiXu_Kinds = 3;
inline constexpr int Battery_Kinds = 18;

class C_Fight : public pine::Layer {
  public:
    // A scene holding a new battle, then the help and settings overlays, both hidden.
    static std::unique_ptr<pine::Scene> scene();
    // The running battle; null when none.
    static C_Fight* GetFightThis();
    static GalleryLayer* GetHelpLayer();
    static C_Set_Layer* GetSetLayer();

    // Enables the Back key, becomes GetFightThis, clears Is_Over, starts Load_Init.
    C_Fight();
    ~C_Fight() override;

    // --- lifecycle and loading --------------------------------------------------------
    void Load_Init();
    // Empties the caches and starts the picture loads; runs when the battle enters the stage.
    void Load_Start();
    bool Load_Started = false;

    void Load_HuiDiao();
    void FightScene_Init();
    void MyInit();
    void MyInit_2();
    void DaoJiShi_Show();  // the three-second countdown
    void DaoJiShi_Sound_HuiDiao();
    void DaoJiShi_Time_HuiDiao(pine::Node& node);
    void Game_Begin();
    void Game_Begin_2();
    // The frame: dt doubled under speed-up, then the fixed order of shares.
    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackKey() override;
    // Keys and focus loss: BattleHotkeys.
    bool onKeyPressed(pine::Key key) override;
    void onFocusChanged(bool focused) override;
    bool onTouchBegan(const pine::Touch& touch) override;

    // --- map and grid -----------------------------------------------------------------
    void BackGround_ADD();
    void Map_Show();
    void Thouse_True_Psprite();
    // Screen units (the layer's space) to design units.
    pine::Vec2 WindowToLuoJi(pine::Vec2 point) const;
    // Design point to cell; writes column and row only when the point is not left of or below
    // the grid origin. Callers pass -1, -1 and accept 0..12 x 0..6.
    static void ShuZu_Count(pine::Vec2 point, int& column, int& row);
    // Centre of a cell in design units.
    static pine::Vec2 Cell_Centre(int column, int row);
    // direction 1 up, 2 right, 3 down, 4 left; path 1, any other value path 2.
    void Path_Show(int direction, int path);
    // Direction of a path's first segment: column up 2, down 4, else row down 3, up 1.
    static int Path_Direction(const _Scene_Path& path);
    void Path_DH_FadeOut(pine::Node& node);
    void Path_DH_HuiDiao(pine::Node& node);

    // --- placement of turrets and props ----------------------------------------------
    // Places a turret of `kind` at `position` (a cell centre); `level` is its table level;
    // `free` skips the payment. Returns the new turret.
    C_Battery* ADD_Battery(int kind, pine::Vec2 position, int level, bool free);
    // A forced monster (or else a forced prop) in the turret's range becomes its target.
    void Battery_MB_Set(C_Battery& battery);
    // The hidden range circle, centred on the head and behind it, scaled to the range.
    static void Battery_FanWei_Show(C_Battery& battery);
    // A free turret of `kind` on the cell, raised to `level`.
    void Prop_Dead_AddBattery(int kind, int level, int column, int row);
    void ADD_Prop();
    void Init_Battery();
    void Remove_Prop(int kind, int column, int row);
    void Prop_Update(float dt);

    // --- top bar ----------------------------------------------------------------------
    void Window_Show();
    // The top bar's fixed pictures: wave counter back, speed marks, the paused mark.
    void Menu_Init();
    void Gold_Show(int gold);
    void The_BoCi_Show(int wave);
    void all_BoCi_Show(int count);
    void Battery_Gold_True();
    void Menu_Pause();
    void Menu_UnPause();
    void Menu_Menu();

    // --- monsters (C_Fight_Monster.cpp) --------------------------------------------------
    // Creates all monsters of wave The_BoCi, hidden at their path starts.
    void Monster_Creat();
    void ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                     float monsterSpeed, int deadGold, int z);
    void Monster_Update(float dt);
    void Monster_MoveOut();
    void Monster_Dead();
    void Hero_DH(int life);
    void Hero_LifeCount(int life);
    void Hero_LifeCount_2(int digit, pine::Vec2 position);
    void Hero_Editor();
    void Editor_MonsterOut(pine::Vec2 point, bool boss, bool elite);
    void Editor_MonsterDead(pine::Vec2 point);
    // Design point; true when an active monster was tapped.
    bool Chouse_Monster_PD(pine::Vec2 point);
    void MB_Chouse_Show(pine::Sprite& picture, float scale);

    // --- turrets (C_Fight_Battery.cpp) ---------------------------------------------------
    void Battery_Update(float dt);
    void Battery_MB_Chouse(C_Battery& battery);
    bool Battery_Fire_PD(const C_Battery& battery, const C_Monster& monster) const;
    bool Battery_Fire_PD_Prop(const C_Battery& battery, const C_Prop& prop) const;
    void Battery_Fire(C_Battery& battery);
    void ChiXu_Fire_Sound_Begin(int kind);
    void ChiXu_Fire_Sound_Stop(int kind);

    // --- bullets (C_Fight_Bullet.cpp) ----------------------------------------------------
    void ADD_Bullet(C_Battery& battery, float angle);
    void Bullet_UpDate(float dt);
    void Bullet_Hit_Updata(C_Bullet& bullet);
    bool ChuanTouBullet_IsHit_TheMonst(const C_Monster& monster, const C_Bullet& bullet) const;
    bool ChuanTouBullet_IsHit_TheProp(const C_Prop& prop, const C_Bullet& bullet) const;
    void Bullet_BOOM(pine::Vec2 point);
    // Area damage of the turret with this serial (it may have been sold meanwhile).
    void FanWei_Fire_HuiDiao(int batteryNum);
    void Bullet_Dead();
    void Monster_Dead_Bullet_Remove(C_Monster& monster);
    void Prop_Dead_Bullet_Remove(C_Prop& prop);

    // --- pop-ups, end of battle, lessons (their own issues) ---------------------------
    void GetGold_Update(float dt);
    void BOSS_Time_Show(float dt);
    // All waves beaten: pause, and the victory half a second later.
    void Victory_Begin();
    void Victory();
    void Defeated();

    // --- the first-play lessons (C_NewUser) ---------------------------------------------
    // Rebuilds the lesson overlay and performs the current step.
    void NewUser_Set();
    // Removes a finished lesson picture from its parent.
    void NewUser_HuiDiao(pine::Node& node);
    // The card lesson keeps the secret weapon locked until its own step unlocks it.
    bool MiMi_Lesson_Lock() const { return NewUser_Prop && NewUser_Step < 33; }

    // --- end window and progress (C_Fight_End.cpp) -------------------------------------
    // Stars of a won battle: lives left (adventure, challenge) or the share of the boss time
    // left out of `bossLimit` (boss mode).
    static int Victory_Stars(int moShi, int heroLife, float bossTime, float bossLimit);
    // Records the won level (ALL_MoShi, ALL_ZhangJie_Num, ALL_GuanQia_Num) and its best stars,
    // written and flushed at once.
    static void Victory_Save(int stars);
    // The mode has a level after the current one / that level can be played now.
    static bool Next_Exists();
    static bool Next_Open();
    // 0..999 in the end window's digits, 18 units apart; larger numbers draw nothing.
    void Victory_Num_Show(int number, pine::Vec2 point);
    void Victory_Num_Show_2(int digit, pine::Vec2 point);
    // Fireworks on the star picture, every second while the window shows.
    void Victory_Editor(pine::Node& node);
    void Menu_Next();
    void Menu_Agin();
    void Vic_GuanQiaChouse();
    pine::Handle<pine::Sprite> Vic_Sprite;  // the end window, Game_Layer z 18
    ImageButton Vic_Next_BTN;
    ImageButton Vic_GuanQia_BTN;
    ImageButton Vic_Agin_BTN;
    int Vic_Stars = 0;

    // --- references by serial (null once erased) --------------------------------------
    C_Monster* Find_Monster(int serial) const;
    C_Prop* Find_Prop(int serial) const;
    C_Battery* Find_Battery(int serial) const;
    C_Bullet* Find_Bullet(int serial) const;
    C_Monster* MB_Monster_Get() const { return Find_Monster(MB_Monster); }
    C_Prop* MB_Prop_Get() const { return Find_Prop(MB_Prop); }

    // The "battle" object of the driver's dump.
    void Dump(pine::JsonWriter& json) const;

    // ===================================================================================
    // State. Public: every battle file works on it, as the battle's own members.

    // Scene nodes.
    pine::Handle<pine::Node> Root_Node;           // on the layer, scaled to design units
    pine::Handle<pine::Node> Game_Layer;          // battlefield, Root_Node z 1
    pine::Handle<pine::Node> UI_Layer;            // top bar, Root_Node z 2
    pine::Handle<pine::Node> Monster_Layer;       // Game_Layer z 11
    pine::Handle<pine::Node> Battery_Creat_Node;  // build menu, Game_Layer z 14, hidden
    pine::Handle<pine::Sprite> UI_Sprite;         // "UI.png" at (400, 447)
    pine::Handle<pine::Sprite> BackGround;
    pine::Handle<pine::Node> Tiled_Map;
    std::array<pine::Handle<pine::Sprite>, 2> Begin_Title;  // start markers of paths 1, 2
    float Scale_W = 1.0f, Scale_H = 1.0f;
    bool Offset_X_True = false;  // bars left and right
    float Offset_Len = 0.0f;     // letterbox margin, screen units
    pine::Size Win_Size;

    // Entities.
    C_Entity_List<C_Battery> Battery_List;
    C_Entity_List<C_Monster> Monster_List;
    C_Entity_List<C_Prop> Prop_List;
    C_Entity_List<C_Bullet> Bullet_List;
    C_Entity_List<C_GetGold> GetGold_List;

    // Counters and economy.
    int Gold = 0;
    int Hero_Life = 10;
    int The_BoCi = 0;
    int All_BoCi = 0;
    int Battery_Count = 1;
    int Prop_Count = 1;
    int Monster_Count = 1;
    int Bullet_Count = 0;                                // incremented before a bullet takes it
    std::array<int, Battery_Kinds + 1> Battery_Price{};  // [kind], 0 unused
    float Out_Time = 1.0f;                               // game seconds since the last release

    // Flags.
    bool Is_JiaSu = false;
    bool Is_Pause = false;
    bool Is_Begin = false;
    bool Is_Wave_Wait = false;
    bool Path1_Show = false;
    bool Path2_Show = false;
    bool Is_Defeated = false;
    bool Is_Over = false;
    bool NewUser_True = false;
    bool NewUser_Prop = false;
    bool NewUser_Boost = false;
    bool NewUser_Wait = false;
    bool NewUser_Ready = true;
    int NewUser_Step = -1;
    bool NewUser_Gift = false;
    bool NewUser_Gift_Done = false;
    bool NewUser_Gift_Show = false;         // the gift's caption is on screen
    pine::Handle<pine::Node> NewUser_Node;  // the lesson overlay, on the layer at z 18

    // Level geometry.
    _Scene_Path Path_1;
    _Scene_Path Path_2;
    pine::Vec2 Hero_Point;
    bool Hero_Point_True = false;  // path 1 ends inside its 50 points
    _Map_ShuZu Map_ShuZu;

    // Forced target: serials (0 none), looked up through MB_Monster_Get / MB_Prop_Get.
    int MB_Monster = 0;
    int MB_Prop = 0;
    int MB_Num = -1;
    bool MB_Prop_True = false;
    pine::Handle<pine::Sprite> MB_Sprite;

    // Hero, boss, loading.
    pine::Handle<pine::Sprite> Hero_Sprite;
    pine::Handle<pine::Sprite> Hero_LifeShow;
    pine::Handle<pine::ProgressBar> Boss_LifeBar;
    float Boss_Time = 0.0f;
    pine::Handle<pine::Sprite> Boss_Time_Sprite;
    pine::Handle<pine::ProgressBar> Load_Bar;
    int Load_All = 0;
    int Load_Num = 0;

    // Beam loop sounds, [0] kind 5, [1] kind 11, [2] kind 17 (ChiXu_Index).
    std::array<bool, ChiXu_Kinds> ChiXu_True{};
    std::array<bool, ChiXu_Kinds> ChiXu_Play{};
    std::array<pine::EffectHandle, ChiXu_Kinds> ChiXu_Sound{};
    // -1 for a kind without a loop.
    static int ChiXu_Index(int kind);

    // Top bar.
    DigitNumber Gold_Number{DigitStyles::Gold};
    DigitNumber BoCi_Number{DigitStyles::Wave};
    DigitNumber All_BoCi_Number{DigitStyles::AllWaves};
    ImageButton MiMi_BTN;
    ImageButton XiuFu_BTN;
    ImageButton JiaSu_BTN;
    ImageButton Pause_BTN;
    ImageButton Menu_BTN;
    pine::Handle<pine::Sprite> Continue_Sprite;
    pine::Handle<pine::Sprite> JiaSu_X1;
    pine::Handle<pine::Sprite> JiaSu_X2;

    // Build menu and turret ring (placement uses the slots and the ring's state).
    std::array<int, 9> Battery_BTN_ID{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<ImageButton, 9> Battery_BTN;
    std::array<pine::Handle<pine::Sprite>, 9> Battery_FG;
    bool Is_Battery_Creat = false;
    bool Is_Operation = false;
    int Operation_Num = 0;  // serial of the turret whose ring is (or was last) open
    int Chouse_X = -1, Chouse_Y = -1;
    bool Is_BanQian = false;

    // --- building, the turret ring, relocation, the top-bar buttons, the battle menu -----
    // (C_Fight_Controls.cpp, C_Fight_Menu.cpp)
    void BTN_Init();
    void Battery_BTN_Init();
    void Battery_BTN_Init_2(int kind, int number, pine::Vec2 position);
    void Battery_BTN_Init_3(const std::string& picture, int number, pine::Vec2 position);
    void Operation_Init();
    // Opens the build menu on a cell, or closes it when open.
    void Battery_Creat(int column, int row);
    // Build button `number` (1..9) pressed.
    void Menu_Battery(int number);
    void Battery_Operation_Show(int column, int row);
    void Operation_Close();
    void Menu_LevelUp();
    void Menu_Sell();
    void Menu_ShengJi();
    void Menu_BanQian();
    void Battery_BanQian(int column, int row);
    void Level_Up_Editor(pine::Vec2 position);
    void Battery_BanQina_Editor(pine::Vec2 position);
    void LevelUp_Show(int price);
    void Sell_Show(int refund);
    void ShengJiKard_Show(int stock);
    void BanQianKard_Show(int stock);
    void Menu_Menu_Init();
    void Menu_JiaSu();
    void Menu_KeyPause();
    void Menu_Again();
    void Menu_Help();
    void Menu_Set();
    void Menu_GuanQiaChouse();
    void Menu_BackGame();
    // The help or settings overlay opened from the battle menu closed.
    void Menu_Overlay_Back();

    pine::Handle<pine::Sprite> Creat_Kuang;    // marks the cell the build menu is for
    pine::Handle<pine::Sprite> BanQian_Kuang;  // over the turret being relocated
    ImageButton LevelUp_BTN, Sell_BTN, ShengJi_BTN, BanQian_BTN;
    pine::Handle<pine::Sprite> LevelUp_FG, ShengJi_FG, BanQian_FG;
    DigitNumber LevelUp_Number{DigitStyles::UpgradePrice};
    DigitNumber Sell_Number{DigitStyles::SellPrice};
    DigitNumber ShengJiKard_Number{DigitStyles::SmallCardStock};
    DigitNumber BanQianKard_Number{DigitStyles::SmallCardStock};
    bool Is_KeyPause = false;
    pine::Handle<pine::Sprite> Menu_DiTu;    // the battle-menu window
    pine::Handle<pine::Sprite> DiTu_Sprite;  // backdrop under help or settings
    // Retry, help, settings, level select, close.
    std::array<ImageButton, 5> Menu_DiTu_BTN;

    // --- item cards on the top bar: repair and the meteor shower (C_Fight_Cards.cpp) ---
    // The two card buttons on the bar (repair not in boss mode); called by BTN_Init.
    void Kard_BTN_Init();
    // Stock on the button; grey and untouchable with none. XiuFuKard_Show: not in boss mode.
    void MiMiWuQiKard_Show(int stock);
    void XiuFuKard_Show(int stock);
    void Menu_MiMi();
    void Menu_XiuFu();
    void MiMi_HuiDiao(pine::Node& node);
    void LiuXingYu();
    void Bullet_FanWei_Remove(pine::Node& meteor);
    void ZhenDong();
    void LiuXingYu_HuiDiao();
    // Every holder of the bar the shower locks (card, repair, speed-up, pause, menu).
    void MiMi_Lock_BTN(bool locked);
    DigitNumber MiMiKard_Number{DigitStyles::CardStock};
    DigitNumber XiuFuKard_Number{DigitStyles::CardStock};
    pine::Handle<pine::Node> MiMi_Node;  // the cut-in
    int LiuXingYu_Struck = 0;            // meteors landed of the running shower
    bool Is_MiMi = false;
    bool Is_ZhenDong = false;
    static constexpr int ZhenDong_Tag = 10;

    // --- prop rewards, forced props, new turret kinds (C_Fight_Prop.cpp) -----------------
    // The tapped prop becomes the forced target of every turret in range; a second tap on it
    // drops it.
    void FireToProp(int serial);
    void Prop_Dead_Time(const C_Prop& prop);
    // The monster-card drop of a destroyed prop, with its window.
    void Prop_Dead_KardGet(const C_Prop& prop);
    // Records the cleared level and shows its banner.
    void Prop_Clear_Show();
    // The card window has flown away: the battle goes on.
    void Prop_GetKard_HuiDiao(pine::Node& node);
    // The tap that dismisses the card window.
    void Kard_Dismiss();
    // The kind an adventure level unlocks, 0 none.
    static int Battery_Open_Kind(int chapter, int level);
    // True when the level unlocked a new turret kind and its window shows; the victory then
    // waits for the tap that dismisses it.
    bool Battery_Open();
    void Battery_Open_Show(int kind);
    void Battery_Open_Dismiss();
    bool Is_Kard_Get = false;            // a monster card's window is on screen
    bool Is_Battery_Open = false;        // the new-turret window is on screen
    int Kard_Get_ID = 0;                 // the last card a prop dropped, 0 none
    pine::Handle<pine::Node> Kard_Node;  // the dimmed card window, Game_Layer z 18
    pine::Handle<pine::Sprite> Kard_Sprite;
    pine::Handle<pine::Sprite> Battery_Open_Sprite;

  private:
    void Root_Init();
    void Top_Bar_Init();
    static void Hero_Point_Count(const _Scene_Path& path, pine::Vec2& point, bool& found);

    pine::Handle<pine::Sprite> DaoJiShi_DiTu;
};
