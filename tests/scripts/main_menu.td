# The main menu opens, turns its carousel and draws.
seed 7
frames 10
dump main_menu_start.json
expect scene == HelloWorld
expect menu.Centered == MaoXian
# The sky behind the title and the road at the bottom left, as drawn.
expect_pixel 100 690 181 231 255
expect_pixel 300 60 217 167 101
shot main_menu.png
tap 300 405        # boss, on the left (design 200, 270)
wait 0.7
dump main_menu_turned.json
expect menu.Centered == BOSS
shot main_menu_turned.png
tap 300 405        # about comes to the centre
wait 0.7
tap 600 360        # and opens: one frame, Back at its top left
wait 0.2
expect menu.Overlay == About
shot main_menu_about.png
tap 349.5 580.5    # Back (design 233, 387)
wait 0.2
expect menu.Ring.5.visible == true   # about, in front again
dump main_menu_about_closed.json
expect_complete
quit
