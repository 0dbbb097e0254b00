# A player who won level 1 without the card gift meets the loadout's lesson: it never asks for
# the expand card it cannot use, and FIGHT with nothing chosen tells why it does nothing.
seed 4
frames 10
progress ALL_GuanQia_1 2
progress ALL_GuanQian_ChengJiu_00_00 3
expect store.ALL_KuoJianKard_Num == 0
tap 600 360        # adventure
frames 5
wait 0.5
tap 600 360        # chapter 1
frames 5
wait 0.5
tap 600 360        # level 2
frames 5
wait 0.5
expect scene == C_BatteryChouse
expect screen.NewUser_Step == 1
tap 600 60         # FIGHT with nothing chosen: a tip, and the loadout stays
wait 0.3
expect scene == C_BatteryChouse
shot loadout_no_card_empty.png
tap 90 502.5       # kind 1 (design 60, 335)
wait 0.5
expect screen.NewUser_Step == 2
tap 90 165         # slot 1 takes it out
wait 0.5
tap 90 502.5       # and in again: without a card the lesson ends here
wait 0.5
expect screen.NewUser_True == false
expect screen.NewUser_Step == 5
expect screen.KuoJian_Show_True == false
expect screen.Groove_BatteryID.0 == 1
shot loadout_no_card_ready.png
tap 600 60
frames 2
wait 1
expect scene == C_Fight
expect ALL.ALL_Music_Play == false
expect_complete
quit
