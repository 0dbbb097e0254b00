# Main menu -> chapter select -> level select -> loadout (with its first-visit lessons) -> battle.
seed 3
frames 10
# Level 2 of chapter 1 won, level 1 with three stars and its props cleared; one expand card.
progress ALL_GuanQia_1 2
progress ALL_GuanQian_ChengJiu_00_00 3
progress ALL_GaunQia_DaoJuClear_00_00 1
progress ALL_GuanQian_ChengJiu_00_01 1
progress ALL_KuoJianKard_Num 1
shot front_end_menu.png
tap 600 360        # adventure, in the centre
frames 5
dump front_end_chapters.json
expect scene == C_ZhangJie_Chose
expect screen.ZhangJie_Num == 1
shot front_end_chapters.png
drag 1050 450 750 450 10  # swipe left: chapter 2 (locked)
wait 0.4
shot front_end_chapter_2.png
tap 277.5 360      # left arrow (design 185, 240): back to chapter 1
wait 0.4
tap 600 360        # enter chapter 1
frames 5
wait 0.3
dump front_end_levels.json
expect scene == C_GuanQia_Chose
expect screen.GuanQia_Num == 3
expect screen.Levels == 15
# The evening sky above the level plates and the grass below them.
expect_pixel 600 700 121 97 148
expect_pixel 100 100 91 147 55
shot front_end_levels.png
tap 600 360        # level 3, the first not yet won
frames 5
dump front_end_loadout_start.json
expect scene == C_BatteryChouse
expect screen.NewUser_True == true
expect screen.Chouse_Num == 0
# The wooden backdrop beside the title and the grid's panel.
expect_pixel 600 690 170 109 58
expect_pixel 30 400 209 161 113
shot front_end_loadout_start.png
tap 90 502.5       # kind 1 (design 60, 335)
wait 0.5
tap 90 165         # slot 1 takes it out again
wait 0.2
tap 90 502.5       # and kind 1 in again
wait 0.5
tap 345 165        # slot 3, the first closed one: the expansion offer
wait 0.2
shot front_end_loadout_offer.png
tap 345 246        # the expand button (design 230, 164)
wait 0.2
tap 217.5 502.5    # kind 2
wait 0.5
dump front_end_loadout_chosen.json
expect screen.GrooveOpen_Num == 3
expect screen.Groove_BatteryID.0 == 1
expect screen.Groove_BatteryID.1 == 2
expect store.ALL_KuoJianKard_Num == 0
shot front_end_loadout_chosen.png
wait 3
tap 600 60         # confirm (design 400, 40)
frames 2
wait 1
dump front_end_battle.json
expect scene == C_Fight
expect ALL.ALL_BatteryChouse_ID.0 == 1
expect ALL.ALL_BatteryChouse_ID.1 == 2
shot front_end_battle.png
expect_complete
quit
