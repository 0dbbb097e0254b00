# A win of chapter 3 level 2 through the real screens: menu, chapter and level select, the
# loadout (kinds 16, 17, 15), then turrets built and upgraded as gold comes in.
seed 7
frames 10
progress ALL_ZhangJie 3
progress ALL_GuanQia_1 15
progress ALL_GuanQia_2 15
progress ALL_GuanQia_3 1
progress ALL_BatteryOpen_Num 18
progress ALL_BatteryGrooveOpen_Num 3
progress ALL_Battery_NewUser 1
tap 600 360        # adventure
frames 5
wait 0.5
expect screen.ZhangJie_Num == 3
tap 600 360        # chapter 3
frames 5
wait 0.5
expect screen.GuanQia_Num == 2
tap 600 360        # level 2
frames 5
wait 0.5
expect scene == C_BatteryChouse
tap 855 337.5        # kind 16
wait 0.5
tap 982.5 337.5        # kind 17
wait 0.5
tap 727.5 337.5        # kind 15
wait 0.5
expect screen.Chouse_Num == 3
tap 600 60         # FIGHT
frames 2
wait 1
expect scene == C_Fight
frames 1
# The countdown, the speed-up, then turrets on the cells that see the most road as gold comes
# in (key 1..3: the build menu's entries), and upgrades (key U on the open ring).
wait 4
key F
wait_until 600 battle.Gold >= 240
tap 600 495
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 220
tap 150 225
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 200
tap 150 315
wait 0.2
key 3
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 240
tap 780 495
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 220
tap 330 405
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 200
tap 420 495
wait 0.2
key 3
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 240
tap 870 495
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 220
tap 150 405
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 200
tap 780 585
wait 0.2
key 3
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 240
tap 870 315
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 420 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 220
tap 150 45
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 250
tap 420 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 200
tap 780 315
wait 0.2
key 3
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 585
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 45
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 420 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 585
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 45
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 420 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 585
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 45
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 600 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 225
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 330 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 420 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 495
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 405
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 585
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 870 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 150 45
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 250
tap 780 315
wait 0.2
key U
wait 0.2
# A prop's card drops: its window waits for a tap
wait_until 1500 battle.Is_Kard_Get == true
wait 1
tap 600 30
wait_until 1500 battle.Is_Over == true
wait 3
dump end.json
expect battle.Is_Defeated == false
expect_complete
quit
