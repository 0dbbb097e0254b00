# Boss level 1 with nothing built: its two minutes run out, the defeat window shows its labels,
# the waves done and its two buttons.
seed 5
battle 3 5 1 1
frames 1
wait 130
dump battle_end.json
expect battle.Is_Defeated == true
expect battle.Is_Over == true
expect battle.Boss_Time <= 0
expect battle.Battery_List.count == 0
shot battle_end.png
expect_complete
quit
