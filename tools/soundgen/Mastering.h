#pragma once
// Levels: every effect leaves here at the same peak and about the same perceived loudness, and
// the music sits well below them. Loudness is the loudest tenth of a second of weighted RMS (a
// rough ear: bass counts less, presence more; a very short sound counts its silence too, as the
// ear does).

#include <vector>

#include "Synth.h"

namespace soundgen {

struct LevelTarget {
    double peakDb;      // the peak: exactly here when `samePeak`, else at most here
    double loudnessDb;  // aimed at; with `samePeak`, a dense sound may end up a little louder
    bool samePeak;
};

// Effects share their peak; the recipes are shaped so that their loudness comes out close.
inline constexpr LevelTarget kEffectLevel{-1.5, -11.0, true};
// The music keeps well under the effects.
inline constexpr LevelTarget kMusicLevel{-5.0, -21.0, false};

double toDb(double amplitude);
double fromDb(double db);

double peakOf(const Samples& samples);
// Loudness in dB over the channels (their mean power). `circular` treats the sound as a loop:
// the filters start warm and the windows wrap around.
double loudnessDb(const std::vector<const Samples*>& channels, bool circular = false);

// Raised-cosine fades at both ends; the first and last samples become exactly 0.
void fadeEnds(Samples& samples, double inSeconds, double outSeconds);

// Brick-wall peak limiter, linked across channels, that looks ahead and releases over `holdSeconds`
// so it does not crackle. `circular` makes the gain wrap around the seam of a loop.
void limit(const std::vector<Samples*>& channels, double ceiling, bool circular, double holdSeconds = 0.008);

// Gain (and limiting where needed) to meet `target`.
void master(const std::vector<Samples*>& channels, const LevelTarget& target, bool circular);

}  // namespace soundgen
