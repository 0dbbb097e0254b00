# A battle of chapter 2 level 1 opened directly: it loads, counts down, launches its first wave;
# mid-wave its monsters walk and its preset turrets fire.
seed 11
battle 2 2 1 1 2 3 4 5 6
frames 1
dump battle_loaded.json
wait 3.5
dump battle_first_wave.json
shot battle_first_wave.png
wait 21
dump battle_mid_wave.json
shot battle_mid_wave.png
expect_complete
quit
