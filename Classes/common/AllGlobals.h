#pragma once
// The game's process-wide state. The saved globals mirror the progress store entry by entry
// (C_SaveData keeps their keys); the others live only for this run.

#include <array>

// Sizes of the saved tables.
inline constexpr int ALL_MonsterKard_Count = 21;   // monster cards 1..21
inline constexpr int ALL_Chapter_Count = 3;        // adventure chapters 1..3
inline constexpr int ALL_ChapterLevel_Count = 15;  // levels per adventure chapter
inline constexpr int ALL_TiaoZhan_Count = 30;      // challenge levels
inline constexpr int ALL_BOSS_Count = 21;          // boss levels
inline constexpr int ALL_Groove_Count = 9;         // loadout slots

template <typename T, int N>
using ALL_Array = std::array<T, static_cast<std::size_t>(N)>;
// [chapter - 1][level - 1]
template <typename T>
using ALL_ChapterTable = ALL_Array<ALL_Array<T, ALL_ChapterLevel_Count>, ALL_Chapter_Count>;

// --- Saved progress (0 / false until the first load) ---
extern bool ALL_First;
extern int ALL_ZhangJie;  // highest chapter entry open; 4 opens the challenge entry too
extern int ALL_GuanQia_1;
extern int ALL_GuanQia_2;
extern int ALL_GuanQia_3;
extern bool ALL_TiaoZhan_Open;
extern int ALL_GuanQia_TiaoZhan;
extern int ALL_BOSS;                                             // boss levels 1..ALL_BOSS are open
extern ALL_Array<bool, ALL_MonsterKard_Count> ALL_Monster_Open;  // [card - 1]
extern int ALL_Monster_OpenNum;
extern int ALL_BatteryOpen_Num;
extern int ALL_BatteryGrooveOpen_Num;
extern ALL_ChapterTable<bool> ALL_GaunQia_DaoJuClear;
extern ALL_ChapterTable<int> ALL_GuanQian_ChengJiu;  // best stars, 0 never won
extern ALL_Array<int, ALL_TiaoZhan_Count> ALL_TiaoZhan_ChengJiu;
extern ALL_Array<bool, ALL_TiaoZhan_Count> ALL_TiaoZhan_DaoJuClear;
extern ALL_Array<int, ALL_BOSS_Count> ALL_BOSS_ChengJiu;
extern ALL_Array<bool, ALL_BOSS_Count> ALL_BOSS_DaoJuClear;
extern int ALL_ChaiQianKard_Num;  // relocate cards
extern int ALL_KuoJianKard_Num;   // slot-expansion cards
extern int ALL_XiuFuKard_Num;     // repair cards
extern int ALL_MiMiKard_Num;      // secret-weapon cards
extern int ALL_BattTopKard_Num;   // instant-upgrade cards
extern bool ALL_Battery_NewUser;
extern bool ALL_PropKard_NewUser;

// --- Runtime only ---
extern int ALL_MoShi;         // 2 adventure, 1 challenge, 3 boss
extern int ALL_ZhangJie_Num;  // 1..3 adventure chapters, 4 challenge, 5 boss
extern int ALL_GuanQia_Num;   // level within the chapter or mode
extern int ALL_TheScene;      // 1 main menu, 2 chapter select, 3 level select, 4 loadout, 5 battle
extern ALL_Array<int, ALL_Groove_Count> ALL_BatteryChouse_ID;  // turret kind per slot, 0 empty
// The settings switches: read back at start (C_SaveData::Settings_Load), written when switched.
extern bool ALL_Music;
extern bool ALL_Sound;
extern bool ALL_Music_Play;  // the menu music is playing
extern float ALL_w;          // window width / 800
extern float ALL_h;          // window height / 480

// Puts every runtime-only value back to its start-up state (a fresh process, as the tests and
// the driver begin).
void ALL_Reset_Runtime();
