# A battle of chapter 2 level 1 opened directly: it loads, counts down, launches its first wave;
# mid-wave its monsters walk and its preset turrets fire.
seed 11
battle 2 2 1 1 2 3 4 5 6
frames 1
dump battle_loaded.json
expect scene == C_Fight
expect battle.The_BoCi == 0
wait 3.5
dump battle_first_wave.json
expect battle.The_BoCi == 1
expect battle.All_BoCi == 11
# The preset turret of the level.
expect battle.Battery_List.count == 1
shot battle_first_wave.png
wait 21
dump battle_mid_wave.json
expect battle.Is_Begin == true
expect battle.Monster_List.count > 0
expect battle.Monster_List.0.Is_Move == true
expect battle.Hero_Life == 10
shot battle_mid_wave.png
expect_complete
quit
