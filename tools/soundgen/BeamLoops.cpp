// Beam sounds play looped for as long as a beam is on, so each must join its own start without a
// click: every oscillator and LFO makes whole cycles in the loop (frequencies are multiples of
// 1 / kBeamLoopSeconds), noise repeats with the loop, and scattered events wrap around the seam.

#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace soundgen {

namespace {

std::size_t loopLength() {
    return samplesFor(kBeamLoopSeconds);
}

// Runs f over two periods and keeps the second, by which time the filters have settled.
template <class F>
Samples renderLoop(F&& f) {
    const std::size_t n = loopLength();
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) f(i);
    for (std::size_t i = 0; i < n; ++i) out[i] = f32(f(i));
    return out;
}

Samples noiseTable(Rng& rng) {
    Samples table(loopLength());
    for (float& s : table) s = f32(rng.bipolar());
    return table;
}

// A sine LFO with `cycles` whole cycles per loop, from sample index: exact at the seam.
double lfo(std::size_t i, double cycles, double phase = 0.0) {
    return std::sin(2.0 * kPi * cycles * static_cast<double>(i) / static_cast<double>(loopLength()) + phase);
}

std::size_t randomPlace(Rng& rng) {
    return static_cast<std::size_t>(rng.uniform() * static_cast<double>(loopLength()));
}

}  // namespace

Samples electricBeam() {
    Rng rng(seedOf("electric beam"));
    const Samples noise = noiseTable(rng);
    Oscillator hum;
    Oscillator hum2;
    Biquad lp;
    Biquad hp;
    hp.setHighpass(4000.0);
    OnePole soft(9000.0);
    // A mains-like hum through a resonant filter that wobbles, with a sizzle riding on the hum.
    Samples out = renderLoop([&](std::size_t i) {
        const double wob = 0.5 + 0.5 * lfo(i, 6.0);
        lp.setLowpass(700.0 + 2200.0 * wob * wob, 2.0);
        const double buzz = lp.process(0.5 * hum.saw(100.0) + 0.35 * hum2.saw(150.5));
        const double sync = 0.5 + 0.5 * lfo(i, 200.0);
        const double sizzle = soft.lowpass(hp.process(f64(noise[i]))) * sync * sync * sync * sync;
        return 0.6 * buzz + 0.15 * sizzle;
    });
    // Sparks.
    for (int k = 0; k < 28; ++k) {
        Biquad band;
        band.setBandpass(2500.0 + 2500.0 * rng.uniform(), 2.0);
        const double tau = 0.001 + 0.002 * rng.uniform();
        const Samples spark =
            render(tau * 5.0, [&](double t) { return band.process(rng.bipolar()) * decay(t, tau); });
        addWrapped(out, spark, randomPlace(rng), 0.3 + 0.5 * rng.uniform());
    }
    return out;
}

Samples waterBeam() {
    Rng rng(seedOf("water beam"));
    const Samples noise = noiseTable(rng);
    Biquad body;
    body.setBandpass(900.0, 0.7);
    OnePole soft(2500.0);
    OnePole rumble(200.0);
    Biquad hiss;
    hiss.setHighpass(6000.0);
    // A rushing jet whose pressure surges a little.
    Samples out = renderLoop([&](std::size_t i) {
        const double n = f64(noise[i]);
        const double surge = 1.0 + 0.15 * lfo(i, 2.0) + 0.08 * lfo(i, 7.0, 1.0);
        const double rush = 0.7 * body.process(n) + 0.4 * soft.lowpass(n) + 1.5 * rumble.lowpass(n);
        return rush * surge + 0.15 * hiss.process(n);
    });
    // Bubbles: short sines that rise as they burst.
    for (int k = 0; k < 36; ++k) {
        const double f0 = 350.0 + 750.0 * rng.uniform();
        const double len = 0.02 + 0.04 * rng.uniform();
        Oscillator osc;
        const Samples bubble = render(len, [&](double t) {
            return osc.sine(f0 * (1.0 + 3.0 * t / len)) * std::sin(kPi * t / len) * decay(t, len / 2.0);
        });
        addWrapped(out, bubble, randomPlace(rng), 0.2 + 0.3 * rng.uniform());
    }
    return out;
}

Samples lightBeam() {
    Rng rng(seedOf("light beam"));
    const Samples noise = noiseTable(rng);
    struct Partial {
        double hz;
        double level;
        double tremolo;  // cycles per loop
    };
    // An A major glass hum; each close pair beats slowly, each partial shimmers at its own rate.
    constexpr Partial kPartials[] = {{440.0, 0.5, 8.0},    {441.5, 0.35, 5.0},  {554.5, 0.25, 7.0},
                                     {659.5, 0.3, 6.0},    {661.0, 0.2, 9.0},   {880.0, 0.25, 10.0},
                                     {1320.0, 0.12, 12.0}, {1760.5, 0.08, 11.0}};
    Oscillator osc[8];
    Oscillator laser;
    Biquad fizz;
    fizz.setBandpass(7000.0, 3.0);
    Samples out = renderLoop([&](std::size_t i) {
        double v = 0.0;
        for (std::size_t k = 0; k < 8; ++k) {
            const Partial& p = kPartials[k];
            v += p.level * osc[k].sine(p.hz) * (0.75 + 0.25 * lfo(i, p.tremolo, static_cast<double>(k)));
        }
        const double vibrato = 220.0 + 3.0 * lfo(i, 12.0);
        v += 0.2 * laser.sine(vibrato);
        return v + 0.1 * fizz.process(f64(noise[i])) * (0.5 + 0.5 * lfo(i, 12.0));
    });
    // Glints.
    for (int k = 0; k < 14; ++k) {
        addWrapped(out, bell(2000.0 + 3000.0 * rng.uniform(), 0.15), randomPlace(rng), 0.35);
    }
    return out;
}

}  // namespace soundgen
