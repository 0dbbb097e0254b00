# The main menu opens, turns its carousel and draws.
seed 7
frames 10
dump main_menu_start.json
shot main_menu.png
tap 300 405        # boss, on the left (design 200, 270)
wait 0.7
dump main_menu_turned.json
shot main_menu_turned.png
expect_complete
quit
