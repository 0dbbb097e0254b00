#pragma once
// Instruments shared by the effects, the jingles and the menu theme. Each renders one note,
// raw (not levelled): `gate` is how long the note is held, the result includes its release.

#include "Synth.h"

namespace soundgen {

// Two-operator FM: `ratio` of modulator to carrier, `index` its depth, fading with `indexTau`.
struct FmSettings {
    double ratio = 3.5;
    double index = 2.0;
    double indexTau = 0.1;
    double ampTau = 0.4;
    double attack = 0.002;
};
Samples fmTone(double hz, double seconds, const FmSettings& fm);

// Glockenspiel-like bell, wood-like marimba: both FM, different ratios and decays.
Samples bell(double hz, double seconds);
Samples marimba(double hz, double seconds);

// Plucked string (Karplus-Strong) tuned with a fractional delay; `damping` 0 = bright, 1 = dull.
Samples pluck(double hz, double seconds, double damping, Rng& rng);

// Square-ish chiptune lead with a little delayed vibrato.
Samples lead(double hz, double gate);
// Round electric-bass tone.
Samples bass(double hz, double gate);
// Two detuned saws through an opening filter: trumpet for fanfares, trombone when `muted`.
Samples brass(double hz, double gate, bool muted);

// Drum kit.
Samples kick(Rng& rng);
Samples snare(Rng& rng, double tau = 0.07);
Samples hat(Rng& rng, double tau);
Samples crash(Rng& rng, double seconds);

}  // namespace soundgen
