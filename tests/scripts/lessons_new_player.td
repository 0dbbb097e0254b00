# A new player from a fresh save folder, through the real screens: the building lesson of
# chapter 1 level 1 to a win and its card gift, then the loadout's first visit and the card
# lesson of level 2 to its last step. Cells: (3, 3) is window (330, 315), (12, 3) is (1140, 315).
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
shot lessons_build_0.png
tap 690 315
wait 0.5
expect battle.Is_Battery_Creat == false
expect battle.NewUser_Step == 1
tap 330 315
wait 0.5
expect battle.Is_Battery_Creat == true
shot lessons_build_1.png
tap 330 405        # build button 1
wait 0.5
expect battle.Battery_List.count == 1
expect battle.NewUser_Step == 3
shot lessons_build_2.png
tap 330 315        # the ring, its sell button locked
wait 0.5
expect battle.NewUser_Step == 5
shot lessons_build_4.png
tap 330 225        # sell: refused
wait 0.5
expect battle.Battery_List.count == 1
expect battle.NewUser_Step == 5
tap 330 405        # upgrade
wait 0.5
expect battle.Battery_List.0.Battery_Level == 2
expect battle.NewUser_Step == 6
expect battle.NewUser_True == false
shot lessons_build_5.png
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
shot lessons_gift.png
wait 3
expect battle.NewUser_Gift_Done == true
expect battle.Is_Over == true
expect battle.Hero_Life == 10
wait 1.5
shot lessons_victory.png
tap 505 200        # Next, where the hand points
frames 5
wait 0.5
expect scene == C_BatteryChouse
expect screen.NewUser_True == true
# The loadout's lesson: choose, take out, choose again, open a slot with the gift's card, add a
# second kind.
tap 90 502.5
wait 0.5
tap 90 165
wait 0.2
tap 90 502.5
wait 0.5
tap 345 165
wait 0.2
tap 345 255
wait 0.2
tap 217.5 502.5
wait 0.5
wait 3
tap 600 60         # FIGHT
frames 2
wait 1
expect scene == C_Fight
frames 1
wait 4.5
expect battle.NewUser_Prop == true
expect battle.NewUser_Step == 1
expect ALL.ALL_MiMiKard_Num == 1
tap 330 315
wait 0.5
tap 277.5 405      # build button 1 of two
wait 0.5
expect battle.NewUser_Step == 20
tap 330 315
wait 0.5
expect battle.NewUser_Step == 21
shot lessons_card_20.png
tap 420 315        # the upgrade card
wait 1.5
expect battle.Battery_List.0.Battery_Level == 3
expect battle.NewUser_Step == 22
tap 330 315
wait 0.5
expect battle.NewUser_Step == 23
shot lessons_card_22.png
tap 240 315        # the relocation card
wait 0.5
expect battle.NewUser_Step == 24
shot lessons_card_23.png
tap 690 315        # not the cell the lesson wants
wait 0.5
expect battle.NewUser_Step == 24
tap 1140 315
wait 0.5
expect battle.NewUser_Step == 26
expect battle.Battery_List.0.x == 760
expect battle.NewUser_True == false
wait 3.5
expect battle.The_BoCi == 1
# The tough first wave walks through until the hero is down to 4.
wait_until 120 battle.Hero_Life == 4
wait 0.5
expect battle.NewUser_Step == 31
expect battle.Is_Pause == true
shot lessons_card_30.png
tap 375 675        # repair
wait 0.5
expect battle.Hero_Life == 10
expect battle.Is_Pause == false
expect battle.NewUser_Step == 32
wait_until 60 battle.NewUser_Step == 33
expect battle.The_BoCi == 2
shot lessons_card_32.png
tap 300 675        # the secret weapon
wait 0.5
expect battle.NewUser_Step == 34
expect battle.NewUser_Prop == false
expect store.ALL_PropKard_NewUser == true
expect store.ALL_MiMiKard_Num == 0
# Everything the lesson asked was done: its own monsters cost the hero no life (10 lives are
# three stars). A player plays on (`autoplay here` without a time wins the level with three
# stars; a whole level is too slow for the sanitizer build's run of this script).
expect battle.Hero_Life == 10
autoplay here 2
expect scene == C_Fight
expect_complete
quit
