/*
 * Gives the process-wide state its storage and start-up values. The first block stays at 0 or
 * false until C_SaveData fills it; the second starts in adventure mode on the main menu with no
 * level picked. ALL_Reset_Runtime repeats the second block's initial values by hand, so a changed
 * default must be changed in both places.
 */
#include "common/AllGlobals.h"

bool ALL_First = false;
int ALL_ZhangJie = 0;
int ALL_GuanQia_1 = 0;
int ALL_GuanQia_2 = 0;
int ALL_GuanQia_3 = 0;
bool ALL_TiaoZhan_Open = false;
int ALL_GuanQia_TiaoZhan = 0;
int ALL_BOSS = 0;
ALL_Array<bool, ALL_MonsterKard_Count> ALL_Monster_Open{};
int ALL_Monster_OpenNum = 0;
int ALL_BatteryOpen_Num = 0;
int ALL_BatteryGrooveOpen_Num = 0;
ALL_ChapterTable<bool> ALL_GaunQia_DaoJuClear{};
ALL_ChapterTable<int> ALL_GuanQian_ChengJiu{};
ALL_Array<int, ALL_TiaoZhan_Count> ALL_TiaoZhan_ChengJiu{};
ALL_Array<bool, ALL_TiaoZhan_Count> ALL_TiaoZhan_DaoJuClear{};
ALL_Array<int, ALL_BOSS_Count> ALL_BOSS_ChengJiu{};
ALL_Array<bool, ALL_BOSS_Count> ALL_BOSS_DaoJuClear{};
int ALL_ChaiQianKard_Num = 0;
int ALL_KuoJianKard_Num = 0;
int ALL_XiuFuKard_Num = 0;
int ALL_MiMiKard_Num = 0;
int ALL_BattTopKard_Num = 0;
bool ALL_Battery_NewUser = false;
bool ALL_PropKard_NewUser = false;

int ALL_MoShi = 2;
int ALL_ZhangJie_Num = 0;
int ALL_GuanQia_Num = 0;
int ALL_TheScene = 1;
ALL_Array<int, ALL_Groove_Count> ALL_BatteryChouse_ID{};
bool ALL_Music = true;
bool ALL_Sound = true;
bool ALL_Music_Play = false;
float ALL_w = 0.0f;
float ALL_h = 0.0f;

// Leaves the saved globals as they are; C_SaveData::Save_Load is what sets those.
void ALL_Reset_Runtime() {
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 0;
    ALL_GuanQia_Num = 0;
    ALL_TheScene = 1;
    ALL_BatteryChouse_ID = {};
    ALL_Music = true;
    ALL_Sound = true;
    ALL_Music_Play = false;
    ALL_w = 0.0f;
    ALL_h = 0.0f;
}
