# The game starts, takes a tap, survives a few seconds and draws.
seed 7
frames 30
tap 600 360
wait 1.5
dump placeholder_smoke.json
shot placeholder_smoke.png
quit
