# The secret weapon in chapter 1 level 3: two cards given, the first wave walking, the button
# pressed; the cut-in, then the meteors mid-shower, then the field after the strikes.
seed 5
progress ALL_MiMiKard_Num 2
progress ALL_XiuFuKard_Num 1
battle 2 1 3 1 2 3
frames 1
wait 12
dump meteor_before.json
expect battle.Monster_List.count == 6
expect store.ALL_MiMiKard_Num == 2
# The secret-weapon button, (180, 35) on the top bar.
tap 270 673
wait 1.2
shot meteor_cutin.png
wait 2.0
dump meteor_shower.json
expect battle.Is_MiMi == true
expect store.ALL_MiMiKard_Num == 1
shot meteor_shower.png
wait 1.5
dump meteor_after.json
expect battle.Is_MiMi == false
expect battle.Monster_List.count < 6
expect battle.Gold > 350
shot meteor_after.png
expect_complete
quit
