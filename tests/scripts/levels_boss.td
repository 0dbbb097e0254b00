# Every level of this mode opens on its own map, one after another, counts down and starts its
# first wave, with every picture it asks for present.
seed 3
battle 3 5 1 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 2 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 3 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 4 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 5 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 6 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 7 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 8 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 9 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 10 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 11 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 12 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 13 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 14 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 15 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 16 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 17 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 18 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 19 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 20 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 3 5 21 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
expect_complete
quit
