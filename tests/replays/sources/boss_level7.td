# A win of boss level 7 through the real screens: the boss button of the menu, the boss level
# select, the loadout (kinds 16, 17, 15), then turrets built and upgraded.
seed 7
frames 10
progress ALL_GuanQia_1 12
progress ALL_BatteryOpen_Num 18
progress ALL_BatteryGrooveOpen_Num 3
progress ALL_Battery_NewUser 1
tap 300 405        # boss, on the left
wait 0.7
tap 600 360        # boss, now in the centre
frames 5
wait 0.5
expect screen.Boss == true
expect screen.GuanQia_Num == 8   # the next boss, still locked
drag 600 300 900 300 10   # swipe right: boss 7
wait 0.5
expect screen.GuanQia_Num == 7
tap 600 360        # boss 7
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
tap 510 315
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 220
tap 330 315
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 200
tap 330 405
wait 0.2
key 3
wait 0.2
wait_until 600 battle.Gold >= 150
tap 510 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 240
tap 420 315
wait 0.2
key 1
wait 0.2
wait_until 600 battle.Gold >= 150
tap 330 315
wait 0.2
key U
wait 0.2
wait_until 600 battle.Gold >= 220
tap 690 405
wait 0.2
key 2
wait 0.2
wait_until 600 battle.Gold >= 150
tap 330 405
wait 0.2
key U
wait 0.2
# A monster card's window waits for a tap: one on the road every 12 s dismisses it.
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait 12
tap 150 225
wait_until 1500 battle.Is_Over == true
wait 3
dump end.json
expect battle.Is_Defeated == false
expect_complete
quit
