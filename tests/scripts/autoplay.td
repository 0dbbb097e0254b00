# The autoplayer through the driver: it wins a chapter-1 level by taps alone, doing nothing loses
# the same level, and both runs end on a battle at its end.
seed 3
reach 2 1 4
autoplay 2 1 4
expect autoplay.won == true
expect battle.Is_Over == true
expect battle.Is_Defeated == false
expect autoplay.builds > 0
expect autoplay.spent > 0
# the kinds 1-1 .. 1-3 unlock, in the three slots the loadout lesson opens
expect autoplay.loadout.count == 3
reach 2 1 4
autoplay 2 1 4 nothing
expect autoplay.won == false
expect battle.Is_Over == true
expect battle.Is_Defeated == true
expect autoplay.spent == 0
expect autoplay.builds == 0
# A battle stopped midway goes on with the same player.
reach 3 5 1
autoplay 3 5 1 20
expect battle.Is_Over == false
expect battle.Battery_List.count > 0
autoplay more
expect autoplay.won == true
expect battle.Is_Over == true
