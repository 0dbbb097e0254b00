// Short effects. Each has its own character so that a player tells them apart without looking:
// build is low and mechanical, upgrade rises and sparkles, sell is coins.

#include <algorithm>
#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace soundgen {

namespace {

double ramp(double t, double attack) {
    return std::min(1.0, t / attack);
}

// A struck piece of metal: inharmonic partials, the higher ones dying first.
Samples clank(double hz, double seconds, Rng& rng) {
    Oscillator p1;
    Oscillator p2;
    Oscillator p3;
    Biquad band;
    band.setBandpass(hz * 2.0, 3.0);
    return render(seconds, [&](double t) {
        const double ring = 0.5 * p1.sine(hz) * decay(t, 0.05) +
                            0.35 * p2.sine(hz * 1.545) * decay(t, 0.035) +
                            0.25 * p3.sine(hz * 2.385) * decay(t, 0.02);
        const double hit = band.process(rng.bipolar()) * decay(t, 0.008);
        return (ring + 1.2 * hit) * ramp(t, 0.0008);
    });
}

// One coin: a bright, long-ringing inharmonic chime.
Samples coin(double hz, Rng& rng) {
    constexpr double kRatio[] = {1.0, 1.47, 2.09, 2.56, 3.22};
    constexpr double kLevel[] = {1.0, 0.6, 0.45, 0.3, 0.2};
    constexpr double kTau[] = {0.16, 0.11, 0.08, 0.06, 0.045};
    Oscillator partial[5];
    Biquad hp;
    hp.setHighpass(5000.0);
    return render(0.3, [&](double t) {
        double v = 0.0;
        for (std::size_t k = 0; k < 5; ++k)
            v += kLevel[k] * partial[k].sine(hz * kRatio[k]) * decay(t, kTau[k]);
        v += 1.6 * hp.process(rng.bipolar()) * decay(t, 0.004);
        return v * ramp(t, 0.0005);
    });
}

}  // namespace

Samples buttonClick() {
    Rng rng(seedOf("button"));
    Oscillator body;
    Oscillator overtone;
    Biquad band;
    band.setBandpass(4000.0, 1.0);
    return render(0.09, [&](double t) {
        // The pitch falls into place, which reads as a soft plastic "pok".
        const double bend = 1.0 + 0.25 * decay(t, 0.008);
        const double pok = 0.8 * body.sine(1050.0 * bend) * decay(t, 0.03) +
                           0.35 * overtone.sine(2650.0 * bend) * decay(t, 0.009);
        const double tick = band.process(rng.bipolar()) * decay(t, 0.0015);
        return pok + 0.6 * tick;
    });
}

Samples refusedTap() {
    Oscillator low;
    Oscillator buzz;
    OnePole soft(2400.0);
    return render(0.22, [&](double t) {
        // Two short low notes, the second lower: a soft "nuh-uh", darker than the button click.
        const bool second = t >= 0.1;
        const double local = second ? t - 0.1 : t;
        const double hz = second ? 196.0 : 247.0;
        const double env = ramp(local, 0.006) * decay(local, 0.035);
        const double tone = 0.7 * low.triangle(hz) + 0.3 * soft.lowpass(buzz.pulse(hz, 0.3));
        return 1.3 * tone * env;
    });
}

Samples slideTap() {
    Rng rng(seedOf("slide"));
    Biquad band;
    OnePole soft(5000.0);
    Oscillator tick;
    return render(0.2, [&](double t) {
        // An airy swish that brightens as it goes; the high hiss is kept out.
        band.setBandpass(glide(900.0, 4200.0, t, 0.15), 2.0);
        const double env = ramp(t, 0.012) * decay(std::max(0.0, t - 0.012), 0.07);
        const double swish = soft.lowpass(band.process(rng.bipolar()));
        return 1.6 * swish * env + 0.35 * tick.sine(2200.0) * decay(t, 0.01);
    });
}

Samples turretBuilt() {
    Rng rng(seedOf("build"));
    Samples out(samplesFor(0.45));
    Oscillator thunk;
    // The base lands (low thud with a wooden knock), the latch snaps shut, a short "done" note.
    addAtTime(out,
              render(0.3, [&](double t) { return thunk.sine(glide(190.0, 65.0, t, 0.06)) * decay(t, 0.07); }),
              0.0, 0.9);
    addAtTime(out, marimba(midiToHz(67), 0.2), 0.0, 0.45);
    addAtTime(out, clank(1560.0, 0.25, rng), 0.09, 0.6);
    addAtTime(out, marimba(midiToHz(79), 0.25), 0.17, 0.3);
    return out;
}

Samples turretUpgraded() {
    Samples out(samplesFor(0.56));
    // A quick rising major arpeggio; the top note holds and shines.
    constexpr int kNotes[] = {72, 76, 79, 84};
    for (std::size_t k = 0; k < 4; ++k) {
        const double at = 0.06 * static_cast<double>(k);
        const double hz = midiToHz(kNotes[k]);
        addAtTime(out, lead(hz, k == 3 ? 0.2 : 0.05), at, 0.5);
        addAtTime(out, bell(hz * 2.0, k == 3 ? 0.36 : 0.2), at, 0.18);
    }
    Rng rng(seedOf("upgrade"));
    Biquad band;
    addAtTime(out,
              render(0.4,
                     [&](double t) {
                         band.setBandpass(glide(2000.0, 8000.0, t, 0.3), 3.0);
                         return band.process(rng.bipolar()) * ramp(t, 0.1) * decay(t, 0.12);
                     }),
              0.12, 0.5);
    return out;
}

Samples turretSold() {
    Rng rng(seedOf("sell"));
    Samples out(samplesFor(0.5));
    // A short drop (the turret goes) under three coins.
    Oscillator whoop;
    addAtTime(out,
              render(0.16,
                     [&](double t) {
                         return whoop.sine(glide(700.0, 320.0, t, 0.12)) * ramp(t, 0.005) * decay(t, 0.05);
                     }),
              0.0, 0.5);
    addAtTime(out, coin(2400.0, rng), 0.03, 0.6);
    addAtTime(out, coin(3000.0, rng), 0.11, 0.55);
    addAtTime(out, coin(2700.0, rng), 0.17, 0.4);
    return out;
}

Samples shot() {
    Rng rng(seedOf("shot"));
    Oscillator tone;
    OnePole puff(2500.0);
    return render(0.12, [&](double t) {
        const double pew = tone.triangle(glide(1100.0, 320.0, t, 0.07)) * decay(t, 0.035);
        return 0.8 * pew + 0.5 * puff.lowpass(rng.bipolar()) * decay(t, 0.008);
    });
}

Samples areaBlast() {
    Rng rng(seedOf("blast"));
    Biquad lp;
    Oscillator sub;
    return render(0.45, [&](double t) {
        lp.setLowpass(glide(3500.0, 400.0, t, 0.35), 0.9);
        const double roar = lp.process(rng.bipolar()) * ramp(t, 0.003) * decay(t, 0.15);
        return roar + 0.5 * sub.sine(glide(110.0, 42.0, t, 0.15)) * decay(t, 0.14);
    });
}

Samples monsterOut() {
    Rng rng(seedOf("monster"));
    Oscillator tone;
    Oscillator octave;
    OnePole puff(1500.0);
    return render(0.35, [&](double t) {
        // A wobbly rising "bwoop" over a puff of smoke.
        const double f = glide(220.0, 660.0, t, 0.14) * (1.0 + 0.05 * std::sin(2.0 * kPi * 22.0 * t));
        const double env = ramp(t, 0.01) * (t < 0.12 ? 1.0 : decay(t - 0.12, 0.06));
        const double bwoop = (0.7 * tone.sine(f) + 0.2 * octave.sine(2.0 * f)) * env;
        const double pop = 2.5 * std::sin(2.0 * kPi * 1400.0 * t) * decay(t, 0.004);
        return pop + bwoop + 0.5 * puff.lowpass(rng.bipolar()) * decay(t, 0.04);
    });
}

Samples heroHit() {
    Rng rng(seedOf("hero"));
    Oscillator punch;
    Oscillator buzzA;
    Oscillator buzzB;
    Biquad lp;
    lp.setLowpass(1800.0, 0.8);
    Biquad band;
    band.setBandpass(1500.0, 1.0);
    return render(0.38, [&](double t) {
        // Two tones a semitone apart: it should sound like something went wrong.
        const double f = glide(180.0, 140.0, t, 0.25);
        const double buzz = lp.process(buzzA.pulse(f, 0.5) + buzzB.pulse(f * 1.06, 0.5));
        const double thud = punch.sine(glide(220.0, 80.0, t, 0.08)) * decay(t, 0.09);
        return 0.7 * thud + 0.3 * buzz * ramp(t, 0.004) * decay(t, 0.12) +
               0.5 * band.process(rng.bipolar()) * decay(t, 0.02);
    });
}

Samples cardOpen() {
    Rng rng(seedOf("card"));
    Samples out(samplesFor(0.58));
    // Glitter falling down a pentatonic run, then a warm "ta-da" chord.
    constexpr int kRun[] = {96, 93, 91, 88, 86, 84};
    for (std::size_t k = 0; k < 6; ++k) {
        addAtTime(out, bell(midiToHz(kRun[k]), 0.3), 0.035 * static_cast<double>(k), 0.3);
    }
    const FmSettings piano{.ratio = 1.0, .index = 1.2, .indexTau = 0.15, .ampTau = 0.3, .attack = 0.004};
    for (int note : {72, 76, 79}) addAtTime(out, fmTone(midiToHz(note), 0.36, piano), 0.2, 0.3);
    addAtTime(out, bell(midiToHz(84), 0.36), 0.2, 0.25);
    Biquad band;
    band.setBandpass(7000.0, 2.0);
    addAtTime(out,
              render(0.5,
                     [&](double t) {
                         return band.process(rng.bipolar()) * std::sin(kPi * t / 0.5) *
                                std::sin(kPi * t / 0.5);
                     }),
              0.0, 0.25);
    return out;
}

Samples meteorCall() {
    Rng rng(seedOf("meteor call"));
    Oscillator saw;
    Oscillator square;
    Biquad lp;
    Biquad band;
    return render(0.58, [&](double t) {
        // Charging up: pitch, filter and a rushing wind rise together, pulsing like an alarm.
        const double f = glide(160.0, 900.0, t, 0.5);
        lp.setLowpass(glide(600.0, 6000.0, t, 0.5), 1.2);
        band.setBandpass(glide(400.0, 5000.0, t, 0.55), 1.5);
        const double tone = lp.process(0.5 * saw.saw(f) + 0.4 * square.pulse(f * 1.5, 0.5));
        const double pulse = 0.75 + 0.25 * std::sin(2.0 * kPi * 14.0 * t);
        const double swell = ramp(t, 0.02) * (0.6 + 0.4 * std::min(1.0, t / 0.5));
        const double tail = t < 0.5 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - 0.5) / 0.08);
        return (0.6 * tone * pulse + 0.8 * band.process(rng.bipolar())) * swell * tail;
    });
}

Samples meteorImpact() {
    Rng rng(seedOf("meteor impact"));
    Oscillator sub;
    Biquad lp;
    Biquad hp;
    hp.setHighpass(2000.0);
    Samples out = render(0.58, [&](double t) {
        lp.setLowpass(glide(5000.0, 300.0, t, 0.4), 0.8);
        const double noise = rng.bipolar();
        const double boom = sub.sine(glide(80.0, 28.0, t, 0.3)) * decay(t, 0.22);
        const double roar = lp.process(noise) * decay(t, 0.2);
        const double crack = hp.process(noise) * decay(t, 0.006);
        // Too big to die away in time by itself: the last 0.12 s fade it out.
        const double tail = t < 0.46 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - 0.46) / 0.12);
        return (0.6 * boom + roar + 0.7 * crack) * ramp(t, 0.001) * tail;
    });
    // Debris rattling down after the blast.
    for (int k = 0; k < 40; ++k) {
        const double at = 0.05 + 0.4 * rng.uniform();
        Biquad band;
        band.setBandpass(1500.0 + 2500.0 * rng.uniform(), 2.0);
        const double gain = 0.5 * decay(at, 0.15) * (0.4 + 0.6 * rng.uniform());
        addAtTime(out, render(0.01, [&](double t) { return band.process(rng.bipolar()) * decay(t, 0.002); }),
                  at, gain);
    }
    out.resize(samplesFor(0.58));
    return out;
}

}  // namespace soundgen
