# The autoplayer through the driver: it wins a chapter-1 level by taps alone (from the level
# select through the loadout), doing nothing loses the same level, and both runs end on a battle
# at its end. 1-4 has one turret of its own.
seed 3
reach 2 1 4
autoplay 2 1 4
expect battle.Is_Over == true
expect battle.Is_Defeated == false
expect battle.Battery_List.count > 3
reach 2 1 4
autoplay 2 1 4 nothing
expect battle.Is_Over == true
expect battle.Is_Defeated == true
expect battle.Battery_List.count == 1
# A battle stopped midway goes on with the same player.
reach 3 5 1
autoplay 3 5 1 20
expect battle.Is_Over == false
expect battle.Battery_List.count > 0
autoplay more
expect battle.Is_Over == true
expect battle.Is_Defeated == false
