/*
 * Renders single notes and drum hits as mono buffers. Each voice multiplies a generator (FM pair,
 * plucked string, filtered oscillators or noise) by an envelope, sample by sample, and ends with
 * the same short fade. The gated voices lead, bass and brass run past the gate by their release
 * time; the others take their length as an argument, derive it from a decay time or fix it. Voices
 * given an Rng advance the caller's generator, so the order of calls decides which noise each one
 * gets.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "Mastering.h"

namespace soundgen {

namespace {

// Notes are cut at a known length: a short fade there keeps the cut silent.
Samples finish(Samples s) {
    fadeEnds(s, 0.0, 0.005);
    return s;
}

double ramp(double t, double attack) {
    // Without the first case a zero attack at t = 0 would divide zero by zero.
    return attack <= 0.0 ? 1.0 : std::min(1.0, t / attack);
}

}  // namespace

Samples fmTone(double hz, double seconds, const FmSettings& fm) {
    Samples out(samplesFor(seconds));
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The modulation depth has its own decay. With indexTau shorter than ampTau, the note
        // starts bright and settles towards a plain sine as it rings.
        const double index = fm.index * decay(t, fm.indexTau);
        const double v = std::sin(2.0 * kPi * carrier + index * std::sin(2.0 * kPi * modulator));
        out[i] = f32(v * ramp(t, fm.attack) * decay(t, fm.ampTau));
        carrier += hz / kSampleRate;
        modulator += hz * fm.ratio / kSampleRate;
        // Phases are counted in cycles, so dropping whole ones leaves the sines unchanged and
        // keeps precision on long notes.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    return finish(std::move(out));
}

Samples bell(double hz, double seconds) {
    // A modulator at 3.5 times the pitch puts partials at ratios such as 2.5 and 4.5, which are
    // not whole multiples, hence the metallic ring.
    return fmTone(hz, seconds,
                  {.ratio = 3.5, .index = 1.4, .indexTau = 0.12, .ampTau = 0.45, .attack = 0.002});
}

Samples marimba(double hz, double seconds) {
    // A whole ratio keeps the partials harmonic (3, 5, 7...), and they fade within a few
    // hundredths of a second, leaving nearly the bare fundamental.
    return fmTone(hz, seconds,
                  {.ratio = 4.0, .index = 1.1, .indexTau = 0.025, .ampTau = 0.2, .attack = 0.0015});
}

// A burst of noise about one period long is fed back through a delay, a two-point average and an
// all-pass. The loop's total delay sets the pitch, and the average dulls the tone as it rings.
Samples pluck(double hz, double seconds, double damping, Rng& rng) {
    const double period = kSampleRate / hz;
    // The two-point average delays by half a sample; the all-pass supplies the rest of the fraction.
    const auto whole = static_cast<std::size_t>(std::floor(period - 0.6));
    // At 441 Hz the period is 100: whole is 99, fraction 0.5 and c 1/3, and 99 + 0.5 + 0.5 gives
    // 100 again. Taking off 0.6 above keeps the fraction between 0.1 and 1.1, so c stays well
    // inside -1..1 and the all-pass is stable.
    const double fraction = period - 0.5 - static_cast<double>(whole);
    const double c = (1.0 - fraction) / (1.0 + fraction);
    const double tau = 1.4 * (1.0 - 0.6 * damping);
    // Applied once per period, so this factor alone brings the level to 1/e after tau seconds at
    // any pitch. Damping from 0 to 1 shortens tau from 1.4 to 0.56 s.
    const double loss = std::exp(-1.0 / (tau * hz));

    Samples out(samplesFor(seconds));
    std::vector<double> y(out.size() + 1, 0.0);
    OnePole tone(800.0 + 7000.0 * (1.0 - damping));
    double apIn = 0.0;
    double apOut = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        // Fills whole + 1 samples, because the first looped sample reads back to y[0].
        if (n <= whole) {
            y[n] = tone.lowpass(rng.bipolar());
        } else {
            const double u = loss * 0.5 * (y[n - whole] + y[n - whole - 1]);
            // Needs the previous input and output, so apIn may be replaced only afterwards.
            apOut = c * u + apIn - c * apOut;
            apIn = u;
            y[n] = apOut;
        }
        out[n] = f32(y[n]);
    }
    // The noise burst has a DC offset of its own; a gentle high-pass removes it.
    OnePole dc(30.0);
    for (float& s : out) s = f32(dc.highpass(f64(s)));
    return finish(std::move(out));
}

Samples lead(double hz, double gate) {
    const Adsr env{.attack = 0.006, .decayTau = 0.18, .sustain = 0.55, .release = 0.09};
    Samples out(samplesFor(env.length(gate)));
    Oscillator body;
    Oscillator shine;
    Biquad lp;
    // The cutoff follows the pitch at five times its frequency up to 1200 Hz; higher notes share
    // the 6000 Hz limit.
    lp.setLowpass(std::min(hz * 5.0, 6000.0), 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Vibrato waits 0.15 s, then grows to 0.5 % by 0.35 s, so short notes stay steady.
        const double depth = 0.005 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        const double f = hz * (1.0 + depth * std::sin(2.0 * kPi * 5.5 * t));
        const double v = 0.7 * body.pulse(f, 0.3) + 0.25 * shine.triangle(2.0 * f);
        out[i] = f32(lp.process(v) * env.at(t, gate));
    }
    return finish(std::move(out));
}

Samples bass(double hz, double gate) {
    const Adsr env{.attack = 0.004, .decayTau = 0.25, .sustain = 0.6, .release = 0.06};
    // The buffer covers gate plus release, so the envelope reaches zero about where the buffer
    // ends.
    Samples out(samplesFor(env.length(gate)));
    Oscillator round;
    Oscillator edge;
    Biquad lp;
    lp.setLowpass(900.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double v = 0.8 * round.triangle(hz) + 0.3 * edge.saw(hz);
        out[i] = f32(lp.process(v) * env.at(t, gate));
    }
    return finish(std::move(out));
}

Samples brass(double hz, double gate, bool muted) {
    const Adsr env{.attack = muted ? 0.05 : 0.03, .decayTau = 0.25, .sustain = 0.8, .release = 0.12};
    Samples out(samplesFor(env.length(gate)));
    Oscillator a;
    // The different starting phase keeps the two saws from lining up at the attack.
    Oscillator b(0.37);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double level = env.at(t, gate);
        // Trumpet notes scoop up into pitch; the trombone sags and wobbles ever wider.
        double f = hz * (1.0 - 0.015 * decay(t, 0.03));
        double brightness = 1.5 + 6.0 * level;
        if (muted) {
            const double held = std::clamp(t / (gate + 0.05), 0.0, 1.0);
            // The muted cutoff opens from 1 to 4 times the pitch at mid-note and closes again 0.05
            // s after the gate, whatever the envelope level.
            brightness = 1.0 + 3.0 * std::sin(kPi * held);
            const double wobble = 0.012 * std::clamp((t - 0.2) / 0.5, 0.0, 1.0);
            // Replaces the scooped pitch outright, while the open variant below multiplies its
            // vibrato onto it.
            f = hz * (1.0 + wobble * std::sin(2.0 * kPi * 4.5 * t));
        } else {
            f *= 1.0 + 0.003 * std::clamp((t - 0.25) / 0.2, 0.0, 1.0) * std::sin(2.0 * kPi * 5.0 * t);
        }
        // Retuning every 16 samples, about 0.36 ms, saves trigonometry and still sweeps smoothly.
        // Sample 0 is included, so the filter is set before its first use.
        if (i % 16 == 0) lp.setLowpass(std::min(f * brightness, 9000.0), 1.0);
        // The saws sit about 0.5 % apart: at 440 Hz they run near 441.1 and 438.9 and beat about
        // twice a second.
        const double v = 0.5 * a.saw(f * 1.0025) + 0.5 * b.saw(f / 1.0025);
        out[i] = f32(lp.process(v) * level);
    }
    return finish(std::move(out));
}

Samples kick(Rng& rng) {
    Samples out(samplesFor(0.35));
    Oscillator body;
    OnePole clickTone(5000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch drop lasts 0.07 s while the level decays over 0.13 s, so the tail rings at a
        // steady 48 Hz.
        const double thump = body.sine(glide(170.0, 48.0, t, 0.07)) * ramp(t, 0.001) * decay(t, 0.13);
        const double click = clickTone.lowpass(rng.bipolar()) * decay(t, 0.003);
        out[i] = f32(thump + 0.5 * click);
    }
    return finish(std::move(out));
}

Samples snare(Rng& rng, double tau) {
    // Five time constants leave under 1 % of the rattle. The 0.15 s minimum gives the drum tone,
    // which decays on its own 0.045 s constant, time to die away when tau is small.
    Samples out(samplesFor(std::max(0.15, tau * 5.0)));
    Biquad hp;
    hp.setHighpass(900.0);
    Biquad band;
    band.setBandpass(3000.0, 0.6);
    Oscillator low;
    Oscillator high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // One draw feeds both filters, so they shape the same noise and the generator advances
        // once per sample.
        const double noise = rng.bipolar();
        const double rattle = (0.6 * hp.process(noise) + 0.5 * band.process(noise)) * decay(t, tau);
        const double drum = (0.6 * low.sine(190.0) + 0.3 * high.sine(330.0)) * decay(t, 0.045);
        out[i] = f32((rattle + drum) * ramp(t, 0.001));
    }
    return finish(std::move(out));
}

Samples hat(Rng& rng, double tau) {
    // After six time constants about 0.25 % of the level is left: a tau of 0.03 gives 0.18 s.
    Samples out(samplesFor(tau * 6.0));
    Biquad hp;
    hp.setHighpass(7000.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        out[i] = f32(hp.process(rng.bipolar()) * ramp(t, 0.0008) * decay(t, tau));
    }
    return finish(std::move(out));
}

Samples crash(Rng& rng, double seconds) {
    Samples out(samplesFor(seconds));
    Biquad hp;
    hp.setHighpass(3500.0, 0.7);
    Biquad band;
    band.setBandpass(6500.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double n = rng.bipolar();
        // The decay scales with the length, so a crash of any duration is down to about 2 % at its
        // end, where the closing fade takes over.
        out[i] =
            f32((0.6 * hp.process(n) + 0.5 * band.process(n)) * ramp(t, 0.002) * decay(t, seconds / 4.0));
    }
    return finish(std::move(out));
}

}  // namespace soundgen
