#pragma once
// Saved progress in the engine's store. One table in C_SaveData.cpp names the key of every saved
// global (array elements included); the loader, the first-run writer and every writer below take
// their keys from it, so a key is spelled in one place only.
//
// Key rule: per-level keys end in the two-digit level index (level - 1, "00".."29"); adventure
// keys put "0" and the chapter index (chapter - 1) before it ("_01_10" is chapter 2, level 11);
// monster-card keys end in the plain card index (0..20).

#include <functional>
#include <string>

inline constexpr int Save_Max_Stars = 3;
inline constexpr int Save_Max_Card_Stock = 9999;  // cards of one kind a player can hold
inline constexpr int Save_Turret_Kinds = 18;

#include "common/AllGlobals.h"

class C_SaveData {
  public:
    // Empties the loadout (ALL_BatteryChouse_ID), then Save_Load.
    static void ALL_Init();
    // With "ALL_First" in the store: reads every saved key into its global, an absent key as
    // 0 / false; a number outside what the game holds (levels 0..the mode's count, stars 0..3,
    // card stocks 0..Save_Max_Card_Stock, ...) is brought to the nearest end, written back
    // unflushed and noted once in the log. Otherwise (first run) sets every saved global to its first-run
    // value, writes it and flushes. The sound switches are not part of it.
    static void Save_Load();
    // The music and sound switches as the player left them ("ALL_Music", "ALL_Sound"); a store
    // without them has both on. Read once at start: the switches write through as they change.
    static void Settings_Load();
    // The kinds of the last loadout taken into battle, slot by slot (0 empty), offered again by
    // the next loadout. Settings like the switches: kept apart from the progress.
    static ALL_Array<int, ALL_Groove_Count> Last_Loadout();
    static void Last_Loadout_Save(const ALL_Array<int, ALL_Groove_Count>& kinds);

    // One value under one key; no flush (the caller flushes).
    static void Bool_Save(bool value, const std::string& key);
    static void Int_Save(int value, const std::string& key);
    static void Flush();

    // The key of a saved global or of one element of a saved array:
    // Save_Key(ALL_GuanQian_ChengJiu[1][10]) is "ALL_GuanQian_ChengJiu_01_10".
    // Empty for anything that is not saved.
    static std::string Save_Key(const bool& global);
    static std::string Save_Key(const int& global);
    // Writes the global's current value under its key, without flushing. False (nothing
    // written) when it is not a saved global.
    static bool Save_Value(const bool& global);
    static bool Save_Value(const int& global);
    // Save_Value, then Flush: the usual "change, write, flush" of a progress event.
    static bool Save_Now(const bool& global);
    static bool Save_Now(const int& global);

    // The best-stars element of a level: moShi 2 with zhangJie 1..3 (adventure), 1 (challenge)
    // or 3 (boss), guanQia from 1. Null when the mode, chapter or level has no element.
    static int* ChengJiu_Of(int moShi, int zhangJie, int guanQia);

    // Writes the best stars of the level being played (ALL_MoShi, ALL_ZhangJie_Num,
    // ALL_GuanQia_Num), then flushes; a level without an element only flushes.
    static void ChengJiu_Save();
    // Adventure only: marks every prop of the level destroyed, in memory and in the store, and
    // flushes. A chapter or level outside the table only flushes.
    static void PropClear_Save(int chapter, int level);
    // Writes "ALL_Monster_OpenNum" and, for an index 0..20, "ALL_Monster_Open_<index>" as true,
    // then flushes. The caller has already updated both globals.
    static void GetMonsterKard_Save(int index);

    // The values a saved number may hold (a flag: 0..1); false for a key that is not saved.
    static bool Allowed_Range(const std::string& key, int& lo, int& hi);
    // Every saved key, in load order, with the current value of its global (flags as 0 / 1).
    static void For_Each_Key(
        const std::function<void(const std::string& key, bool isBool, int value)>& visit);
};
