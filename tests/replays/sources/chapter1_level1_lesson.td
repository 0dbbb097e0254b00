# A new player from a fresh save: the main menu, chapter 1, level 1 with its building lesson, to
# the win and its card gift (the first part of tests/scripts/lessons_new_player.td).
seed 3
frames 10
tap 600 360        # adventure
frames 5
wait 0.5
tap 600 360        # chapter 1
frames 5
wait 0.5
expect screen.GuanQia_Num == 1
tap 600 360        # level 1: the first level goes straight to its battle
frames 5
wait 0.5
expect scene == C_Fight
frames 1
wait 4
# Step 1: only cell (3, 3) takes a tap, and no wave comes.
expect battle.NewUser_True == true
expect battle.NewUser_Step == 1
expect battle.NewUser_Node.2 == NewUser/Hand.png
tap 690 315
wait 0.5
expect battle.Is_Battery_Creat == false
expect battle.NewUser_Step == 1
tap 330 315
wait 0.5
expect battle.Is_Battery_Creat == true
tap 330 405        # build button 1
wait 0.5
expect battle.Battery_List.count == 1
expect battle.NewUser_Step == 3
tap 330 315        # the ring, its sell button locked
wait 0.5
expect battle.NewUser_Step == 5
tap 330 225        # sell: refused
wait 0.5
expect battle.Battery_List.count == 1
expect battle.NewUser_Step == 5
tap 330 405        # upgrade
wait 0.5
expect battle.Battery_List.0.Battery_Level == 2
expect battle.NewUser_Step == 6
expect battle.NewUser_True == false
wait 2.3
expect battle.The_BoCi == 0
wait 0.3
expect battle.The_BoCi == 1
expect battle.NewUser_Node.count == 0
# The rest of the level: a few more turrets as gold comes in.
wait 12
tap 690 315        # (7, 3)
wait 0.4
tap 690 405
wait_until 60 battle.Gold >= 80
tap 870 315        # (9, 3)
wait 0.4
tap 870 405
wait_until 60 battle.Gold >= 80
tap 420 315        # (4, 3)
wait 0.4
tap 420 405
wait_until 60 battle.Gold >= 80
tap 960 315        # (10, 3)
wait 0.4
tap 960 405
wait 0.4
expect battle.Battery_List.count == 5
wait_until 240 battle.NewUser_Gift_Show == true
# The last wave beaten: the gift pauses the battle before the victory.
wait 1
expect battle.NewUser_Gift == true
expect battle.NewUser_Node.0 == NewUser/Try_Prop.png
expect battle.Is_Pause == true
expect store.ALL_MiMiKard_Num == 1
expect store.ALL_XiuFuKard_Num == 1
expect store.ALL_ChaiQianKard_Num == 1
expect store.ALL_KuoJianKard_Num == 1
expect store.ALL_BattTopKard_Num == 1
wait 3
expect battle.NewUser_Gift_Done == true
expect battle.Is_Over == true
expect battle.Hero_Life == 10
wait 1.5
expect_complete
quit
