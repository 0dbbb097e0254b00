/*
 * Supplies the sample-level parts that sounds are built from, plus two ways of mixing finished
 * buffers. Oscillators, filters and the noise generator carry state from one call to the next, so
 * each instance serves one signal and is called once per output sample, in order. The time, pitch
 * and envelope functions are pure and can be asked for any moment. Of the mixers, addAt lengthens
 * its target while addWrapped keeps the length and folds the tail round.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::size_t samplesFor(double seconds) {
    // Negative times become 0 first, as a negative value would not convert to a valid size. Rounds
    // to the nearest sample.
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double timeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

double midiToHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

double glide(double from, double to, double t, double duration) {
    if (t <= 0.0) return from;
    if (t >= duration) return to;
    // Moves by equal ratios in equal times: 170 to 48 passes about 90 halfway. Both ends must be
    // non-zero with the same sign. The checks above also keep a zero duration from reaching the
    // division.
    return from * std::pow(to / from, t / duration);
}

double decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

Rng::Rng(std::uint64_t seed) {
    // splitmix64 spreads nearby seeds apart; xorshift needs a non-zero state.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Setting the low bit rules out a zero state, from which next() would return 0 forever.
    state_ = (z ^ (z >> 31)) | 1u;
}

std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result
    // stays below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::bipolar() {
    return 2.0 * uniform() - 1.0;
}

std::uint64_t seedOf(const char* name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char* p = name; *p != '\0'; ++p) {
        // The cast gives the same hash whether plain char is signed or not.
        h ^= static_cast<unsigned char>(*p);
        h *= 0x100000001B3ull;
    }
    return h;
}

namespace {

// Correction that rounds off a step of height 2 at phase 0; dt is the phase step per sample.
double polyBlep(double t, double dt) {
    // Just after the step the correction climbs from -1 to 0, and just before it from 0 to 1. A
    // saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::advance(double hz) {
    // Returns the phase before the step, so the first sample uses the starting phase. Wrapping
    // into 0..1 is what the waveforms and polyBlep rely on.
    const double p = phase_;
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return p;
}

double Oscillator::sine(double hz) {
    return std::sin(2.0 * kPi * advance(hz));
}

double Oscillator::triangle(double hz) {
    const double p = advance(hz);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double Oscillator::saw(double hz) {
    const double dt = hz / kSampleRate;
    const double p = advance(hz);
    return 2.0 * p - 1.0 - polyBlep(p, dt);
}

double Oscillator::pulse(double hz, double duty) {
    const double dt = hz / kSampleRate;
    const double p = advance(hz);
    double v = p < duty ? 1.0 : -1.0;
    v += polyBlep(p, dt);
    // Phase counted from the falling edge: q is 0 where p equals duty. That edge goes down, so its
    // correction is subtracted.
    double q = p + 1.0 - duty;
    q -= std::floor(q);
    v -= polyBlep(q, dt);
    // The raw mean is 2 * duty - 1. A duty of 0.3 averages -0.4, so the output swings between 1.4
    // and -0.6.
    return v - (2.0 * duty - 1.0);  // no DC
}

double Adsr::at(double t, double gate) const {
    auto held = [this](double u) {
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decayTau);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    const double k = 1.0 - r / release;
    // Release starts from the level reached at the gate, so a note let go during its attack does
    // not jump: gate 0.002 with attack 0.005 starts at 0.4. Squaring k leaves a quarter of that
    // level halfway through.
    return held(gate) * k * k;
}

void OnePole::setCutoff(double hz) {
    a_ = 1.0 - std::exp(-2.0 * kPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate);
}

double OnePole::lowpass(double x) {
    // highpass() also runs through here, so calling both for one sample would advance the state
    // twice.
    y_ += a_ * (x - y_);
    return y_;
}

namespace {

struct Angles {
    double cosw;
    double sinw;
};

Angles anglesOf(double hz) {
    // Keeps the angle strictly between 0 and pi. The sine is then positive, and so is alpha for a
    // positive q, which keeps the filters stable.
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    return {std::cos(w), std::sin(w)};
}

}  // namespace

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here saves it in process(). The delay values are left alone, so a filter can
    // be retuned while it runs.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowpass(double hz, double q) {
    const auto [c, s] = anglesOf(hz);
    const double alpha = s / (2.0 * q);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::setHighpass(double hz, double q) {
    const auto [c, s] = anglesOf(hz);
    const double alpha = s / (2.0 * q);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::setBandpass(double hz, double q) {
    const auto [c, s] = anglesOf(hz);
    const double alpha = s / (2.0 * q);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::setHighShelf(double hz, double gainDb) {
    const auto [c, s] = anglesOf(hz);
    // Divides by 40, not 20, because a is the square root of the shelf gain: the response reaches
    // a * a at the top and stays 1 at DC.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt(a) * (s / 2.0 * std::sqrt(2.0));
    set(a * ((a + 1.0) + (a - 1.0) * c + k), -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
        a * ((a + 1.0) + (a - 1.0) * c - k), (a + 1.0) - (a - 1.0) * c + k, 2.0 * ((a - 1.0) - (a + 1.0) * c),
        (a + 1.0) - (a - 1.0) * c - k);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or x1_ would be overwritten before x2_ takes it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void addAt(Samples& dst, const Samples& src, std::size_t offset, double gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += f32(gain * f64(src[i]));
}

void addWrapped(Samples& dst, const Samples& src, std::size_t offset, double gain) {
    if (dst.empty()) return;
    // A source longer than the loop wraps repeatedly and sums. With a loop of 100, offset 90 and
    // 30 samples, 10 land at the end and 20 at the start.
    std::size_t j = offset % dst.size();
    for (float s : src) {
        dst[j] += f32(gain * f64(s));
        if (++j == dst.size()) j = 0;
    }
}

}  // namespace soundgen
