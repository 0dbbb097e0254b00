#pragma once
// One function per sound of the game, raw (levels, fades and encoding are applied by the
// catalogue). The game file each one becomes is named in Catalog.cpp.

#include "Synth.h"

namespace soundgen {

// Effects.cpp: interface, building and battle effects, each under 0.6 s.
Samples buttonClick();
Samples slideTap();
Samples refusedTap();
Samples turretBuilt();
Samples turretUpgraded();
Samples turretSold();
Samples shot();
Samples areaBlast();
Samples monsterOut();
Samples heroHit();
Samples cardOpen();
Samples meteorCall();
Samples meteorImpact();

// Jingles.cpp: the longer ones.
Samples countdownTick();
Samples victory();
Samples defeat();

// BeamLoops.cpp: seamless loops of kBeamLoopSeconds.
inline constexpr double kBeamLoopSeconds = 2.0;
Samples electricBeam();
Samples waterBeam();
Samples lightBeam();

// MenuTheme.cpp: the looping menu music.
Stereo menuTheme();

}  // namespace soundgen
