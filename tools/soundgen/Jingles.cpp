// The countdown tick and the two end-of-battle jingles.

#include <algorithm>
#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace soundgen {

namespace {

struct Timed {
    double at;    // seconds
    double gate;  // seconds held
    int midi;
};

Samples timpani(double hz, Rng& rng) {
    Oscillator head;
    Oscillator overtone;
    OnePole mallet(1200.0);
    return render(0.9, [&](double t) {
        const double f = hz * (1.0 + 0.04 * decay(t, 0.05));
        const double drum =
            0.8 * head.sine(f) * decay(t, 0.3) + 0.3 * overtone.sine(1.5 * f) * decay(t, 0.15);
        return (drum + 0.6 * mallet.lowpass(rng.bipolar()) * decay(t, 0.01)) * std::min(1.0, t / 0.002);
    });
}

}  // namespace

Samples countdownTick() {
    // Played once a second for three seconds, so it stays well under a second itself.
    Oscillator tone;
    Oscillator octave;
    Samples out = render(0.5, [&](double t) {
        const double env = std::min(1.0, t / 0.003) * (t < 0.06 ? 1.0 : decay(t - 0.06, 0.07));
        return (0.45 * tone.sine(880.0) + 0.1 * octave.sine(1760.0)) * env;
    });
    // A woodblock tick on top gives it a sharp start.
    const FmSettings wood{.ratio = 2.3, .index = 1.5, .indexTau = 0.01, .ampTau = 0.015, .attack = 0.0005};
    addAt(out, fmTone(1320.0, 0.08, wood), 0, 1.0);
    return out;
}

Samples victory() {
    Rng rng(seedOf("victory"));
    Samples out(samplesFor(2.7));
    // "Ta-ta-ta TAA, ta-ta TAAAA" on trumpets, the last note over a full C major chord.
    constexpr Timed kTune[] = {{0.00, 0.09, 72}, {0.12, 0.09, 76}, {0.24, 0.09, 79}, {0.36, 0.40, 84},
                               {0.84, 0.10, 81}, {1.00, 0.10, 83}, {1.16, 1.05, 84}};
    for (const Timed& n : kTune) {
        const double hz = midiToHz(n.midi);
        addAtTime(out, brass(hz, n.gate, false), n.at, 0.5);
        addAtTime(out, bell(hz * 2.0, 0.4), n.at, 0.1);
    }
    for (int note : {67, 72, 76}) addAtTime(out, brass(midiToHz(note), 1.05, false), 1.16, 0.22);
    addAtTime(out, brass(midiToHz(48), 0.4, false), 0.36, 0.3);
    addAtTime(out, brass(midiToHz(48), 1.05, false), 1.16, 0.3);

    addAtTime(out, kick(rng), 0.36, 0.5);
    for (int k = 0; k < 8; ++k) {
        addAtTime(out, snare(rng, 0.05), 0.84 + 0.04 * k, 0.12 + 0.03 * k);
    }
    addAtTime(out, kick(rng), 1.16, 0.6);
    addAtTime(out, crash(rng, 1.4), 1.16, 0.25);
    // Sparkles on top of the last chord.
    constexpr int kSparkle[] = {84, 88, 91, 96};
    for (std::size_t k = 0; k < 4; ++k) {
        addAtTime(out, bell(midiToHz(kSparkle[k]), 0.8), 1.3 + 0.07 * static_cast<double>(k), 0.15);
    }
    out.resize(samplesFor(2.7));
    return out;
}

Samples defeat() {
    Samples out(samplesFor(2.45));
    // The sad trombone: four falling semitones, the last one wobbling.
    constexpr Timed kTune[] = {{0.00, 0.32, 55}, {0.42, 0.32, 54}, {0.84, 0.32, 53}, {1.26, 1.0, 52}};
    for (const Timed& n : kTune) addAtTime(out, brass(midiToHz(n.midi), n.gate, true), n.at, 0.6);
    // A timpani under the first and the last note.
    Rng rng(seedOf("defeat"));
    addAtTime(out, timpani(midiToHz(43), rng), 0.0, 0.9);
    addAtTime(out, timpani(midiToHz(40), rng), 1.26, 1.0);
    out.resize(samplesFor(2.45));
    return out;
}

}  // namespace soundgen
