# Every level of this mode opens on its own map, one after another, counts down and starts its
# first wave, with every picture it asks for present.
seed 3
battle 1 4 1 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 2 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 3 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 4 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 5 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 6 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 7 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 8 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 9 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 10 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 11 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 12 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 13 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 14 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 15 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 16 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 17 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 18 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 19 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 20 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 21 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 22 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 23 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 24 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 25 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 26 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 27 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 28 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 29 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 1 4 30 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
expect_complete
quit
