# Building on a free cell of chapter 1 level 3, then upgrading the new turret from its ring;
# the battle menu opens over a paused battle and closes back into it.
seed 7
battle 2 1 3 1 2 3
frames 1
wait 4
# Column 10, row 3: a free cell. The build menu opens above it.
tap 960 315
wait 0.5
shot battle_build_menu.png
dump battle_build_menu.json
expect battle.Is_Battery_Creat == true
expect battle.Gold == 350
# Button 1 (kind 1) at 70 left of the cell, one row up.
tap 855 405
wait 0.5
dump battle_built.json
expect battle.Battery_List.count == 2
expect battle.Battery_List.1.Battery_ID == 1
expect battle.Gold == 270
expect battle.Is_Battery_Creat == false
# The ring of the new turret; upgrade sits one row up.
tap 960 315
wait 0.5
shot battle_build_ring.png
tap 960 405
wait 1
dump battle_upgraded.json
expect battle.Battery_List.1.Battery_Level == 2
expect battle.Gold == 180
shot battle_upgraded.png
# Once more to the top: the ring then has no upgrade button.
tap 960 315
wait 0.5
shot battle_ring_level2.png
tap 960 405
wait 1
tap 960 315
wait 0.5
shot battle_ring_top.png
dump battle_ring_top.json
expect battle.Battery_List.1.Battery_Level == 3
expect battle.Is_Operation == true
expect battle.Gold == 50
tap 960 315
wait 0.2
# 50 gold left: every build button of a new menu is covered.
tap 1050 315
wait 0.5
shot battle_build_short.png
tap 1050 315
wait 0.2
# Battle menu, then close.
tap 1140 673
wait 0.2
shot battle_menu.png
dump battle_menu.json
expect battle.Is_Pause == true
tap 472 577
wait 0.2
dump battle_menu_closed.json
expect battle.Is_Pause == false
expect battle.Gold == 50
# The battlefield's grass and the top bar's wood, drawn where they belong.
expect_pixel 600 60 136 205 89
expect_pixel 100 690 126 74 37
expect_complete
quit
