# Every level of this mode opens on its own map, one after another, counts down and starts its
# first wave (the first two wait in their lessons, as for a new player), with every picture it
# asks for present.
seed 3
battle 2 1 1 1 2 3 4 5 6 7 8 9
wait 7
expect battle.NewUser_Step == 1   # a new player: the lesson holds the first wave
battle 2 1 2 1 2 3 4 5 6 7 8 9
wait 7
expect battle.NewUser_Step == 1   # a new player: the lesson holds the first wave
battle 2 1 3 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 4 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 5 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 6 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 7 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 8 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 9 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 10 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 11 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 12 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 13 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 14 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 1 15 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 1 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 2 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 3 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 4 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 5 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 6 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 7 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 8 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 9 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 10 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 11 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 12 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 13 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 14 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 2 15 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 1 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 2 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 3 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 4 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 5 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 6 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 7 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 8 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 9 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 10 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 11 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 12 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 13 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 14 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
battle 2 3 15 1 2 3 4 5 6 7 8 9
wait 7
expect battle.The_BoCi == 1
expect_complete
quit
