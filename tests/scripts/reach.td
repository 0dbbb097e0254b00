# `reach`: the progress of a player who has just opened a level, from the game's own tables.
reach 2 2 1
expect store.ALL_GuanQia_1 == 12
expect store.ALL_GuanQia_2 == 0
expect store.ALL_ZhangJie == 2
expect store.ALL_BatteryOpen_Num == 6
expect store.ALL_BatteryGrooveOpen_Num == 3
expect store.ALL_PropKard_NewUser == true
expect store.ALL_Battery_NewUser == true
# a hidden level: the two cards it asks for
reach 2 1 13
expect store.ALL_GuanQia_1 == 12
expect store.ALL_Monster_OpenNum == 2
expect store.ALL_Monster_Open_0 == true
expect store.ALL_Monster_Open_1 == true
expect store.ALL_Monster_Open_2 == false
# boss 8 opens once 2-2 is won, which unlocks kind 8
reach 3 5 8
expect store.ALL_GuanQia_2 == 2
expect store.ALL_GuanQia_3 == 0
expect store.ALL_BatteryOpen_Num == 8
expect store.ALL_BOSS >= 8
expect store.ALL_Monster_OpenNum == 0
# the challenge: cards 1..20, the levels before it won, every kind
reach 1 4 7
expect store.ALL_TiaoZhan_Open == true
expect store.ALL_GuanQia_TiaoZhan == 6
expect store.ALL_Monster_OpenNum == 20
expect store.ALL_BatteryOpen_Num == 18
expect store.ALL_GuanQia_3 == 12
# 1-1 after its lesson: one win, the two first kinds
reach 2 1 1
expect store.ALL_GuanQia_1 == 1
expect store.ALL_BatteryOpen_Num == 2
expect store.ALL_BatteryGrooveOpen_Num == 3
