# The help pages and the card collection, opened from the main menu and paged.
seed 5
frames 10
# Three monster cards won; the menu lays its cards out when it is built, so visit chapter
# select and come back.
progress ALL_Monster_Open_1 1
progress ALL_Monster_Open_4 1
progress ALL_Monster_Open_20 1
progress ALL_Monster_OpenNum 3
tap 600 360        # adventure
frames 5
back
frames 5
tap 900 405        # help, on the right (design 600, 270), turns to the centre
wait 0.7
tap 600 360        # open it
wait 0.2
dump gallery_open.json
expect menu.Overlay == GalleryLayer
shot gallery_work_1.png
tap 855 325.5      # right arrow (panel 380, 160)
wait 0.1
shot gallery_work_sliding.png
wait 0.3
shot gallery_work_2.png
tap 795 583.5      # turrets tab (panel 340, 332)
wait 0.1
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
tap 855 325.5
wait 0.3
shot gallery_battery_10.png
tap 349.5 580.5    # Back (panel 43, 330)
wait 0.1
tap 900 405        # cards comes to the centre
wait 0.7
tap 600 360
wait 0.2
dump gallery_cards.json
expect menu.Overlay == C_Kard_Layer
expect store.ALL_Monster_OpenNum == 3
shot gallery_cards_1.png
tap 855 325.5
wait 0.1
shot gallery_cards_sliding.png
wait 0.3
shot gallery_cards_2.png
tap 349.5 580.5
wait 0.1
shot gallery_menu_again.png
expect menu.Overlay == ""
expect_complete
quit
