# The boss level select: the first boss opens once its adventure level is won.
seed 5
frames 10
progress ALL_GuanQia_1 12
progress ALL_BOSS_ChengJiu_00 2
progress ALL_BOSS_DaoJuClear_00 1
tap 300 405        # boss, on the left
wait 0.7
tap 600 360        # boss, now in the centre
frames 5
wait 0.3
dump front_end_boss.json
expect screen.Boss == true
expect screen.Levels == 21
shot front_end_boss.png
drag 900 300 600 300 10   # swipe left: the next boss
wait 0.4
dump front_end_boss_next.json
expect screen.GuanQia_Num == 9
shot front_end_boss_next.png
back
frames 2
dump front_end_boss_back.json
expect scene == HelloWorld
expect menu.Menu_Ready == true
expect_complete
quit
