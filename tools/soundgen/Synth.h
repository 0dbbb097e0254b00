#pragma once
// Building blocks of every sound: oscillators, noise, envelopes and filters. Everything runs at
// kSampleRate, one call per sample; times are in seconds, frequencies in Hz.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

struct Stereo {
    Samples left;
    Samples right;
};

inline float f32(double v) {
    return static_cast<float>(v);
}
inline double f64(float v) {
    return static_cast<double>(v);
}

// Number of whole samples in `seconds`.
std::size_t samplesFor(double seconds);
// Time in seconds of sample `index`.
double timeOf(std::size_t index);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double note);
// Exponential glide from `from` to `to` over `duration`, holding `to` afterwards.
double glide(double from, double to, double t, double duration);
// exp(-t / tau): the usual percussive decay.
double decay(double t, double tau);

// Deterministic noise: the same seed always gives the same sound.
class Rng {
  public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)

  private:
    std::uint64_t state_;
};

// A seed derived from a name, so that each sound has its own noise.
std::uint64_t seedOf(const char* name);

// Phase accumulator. Saw and pulse are band-limited (polyBLEP) so high notes do not alias.
class Oscillator {
  public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double sine(double hz);
    double triangle(double hz);
    double saw(double hz);
    double pulse(double hz, double duty);
    double phase() const { return phase_; }

  private:
    double advance(double hz);
    double phase_;
};

// Attack, decay (time constant), sustain level, release; the note is held for `gate` seconds.
struct Adsr {
    double attack = 0.005;
    double decayTau = 0.1;
    double sustain = 0.7;
    double release = 0.05;

    double at(double t, double gate) const;
    double length(double gate) const { return gate + release; }
};

// One-pole smoother: the cheapest low-pass (and, by difference, high-pass).
class OnePole {
  public:
    explicit OnePole(double cutoffHz = 1000.0) { setCutoff(cutoffHz); }
    void setCutoff(double hz);
    double lowpass(double x);
    double highpass(double x) { return x - lowpass(x); }

  private:
    double a_ = 0.0;
    double y_ = 0.0;
};

// Second-order filter (RBJ cookbook). Setting new coefficients keeps the state, so cutoff sweeps
// are smooth when set every few samples.
class Biquad {
  public:
    void setLowpass(double hz, double q = 0.7071);
    void setHighpass(double hz, double q = 0.7071);
    void setBandpass(double hz, double q);  // 0 dB at the centre
    void setHighShelf(double hz, double gainDb);
    double process(double x);

  private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Fills `seconds` of sound from f(t), t in seconds from the start. The last kCutFadeSeconds
// fade out, so that a sound still ringing when it is cut does not click.
inline constexpr double kCutFadeSeconds = 0.003;
template <class F>
Samples render(double seconds, F&& f) {
    Samples out(samplesFor(seconds));
    const std::size_t fadeFrom = out.size() - std::min(out.size(), samplesFor(kCutFadeSeconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = f(timeOf(i));
        if (i >= fadeFrom)
            v *= static_cast<double>(out.size() - 1 - i) / static_cast<double>(out.size() - fadeFrom);
        out[i] = f32(v);
    }
    return out;
}

// Adds `src` into `dst` from `offset` on, growing `dst` when needed.
void addAt(Samples& dst, const Samples& src, std::size_t offset, double gain = 1.0);
inline void addAtTime(Samples& dst, const Samples& src, double seconds, double gain = 1.0) {
    addAt(dst, src, samplesFor(seconds), gain);
}
// Adds `src` into the loop `dst` from `offset`, wrapping past the end to the start.
void addWrapped(Samples& dst, const Samples& src, std::size_t offset, double gain = 1.0);

}  // namespace soundgen
