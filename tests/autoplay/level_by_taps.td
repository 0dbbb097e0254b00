# A level autoplayed from the level select to its end, for a recording: every change the
# autoplayer makes comes from its taps, so replaying the recorded inputs reaches the same state.
seed 2
reach 2 1 3
autoplay 2 1 3
wait 1
