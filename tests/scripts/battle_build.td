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
# Button 1 (kind 1) at 70 left of the cell, one row up.
tap 855 405
wait 0.5
dump battle_built.json
# The ring of the new turret; upgrade sits one row up.
tap 960 315
wait 0.5
shot battle_build_ring.png
tap 960 405
wait 1
dump battle_upgraded.json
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
tap 472 577
wait 0.2
dump battle_menu_closed.json
expect_complete
quit
