/*
 * Measures sounds and brings them to a target level, changing the samples in place. master raises
 * the gain, runs limit and measures again with loudnessDb until the loudness is close to the
 * target or the gain reaches its cap. Channels are handled as one sound: they share each gain, and
 * the length is taken from the first, so all must be equally long. The circular flag has to match
 * the sound, because it decides whether measuring and limiting look across the seam.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace soundgen {

double toDb(double amplitude) {
    // The floor turns silence into -240 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

double peakOf(const Samples& samples) {
    double p = 0.0;
    for (float s : samples) p = std::max(p, std::abs(f64(s)));
    return p;
}

double loudnessDb(const std::vector<const Samples*>& channels, bool circular) {
    if (channels.empty() || channels.front()->empty()) return toDb(0.0);
    const std::size_t n = channels.front()->size();
    const std::size_t block = samplesFor(0.01);
    // Rounded up, so a last partial block still counts.
    const std::size_t blocks = (n + block - 1) / block;
    std::vector<double> power(blocks, 0.0);
    for (const Samples* ch : channels) {
        Biquad rumble;
        rumble.setHighpass(60.0);
        Biquad presence;
        presence.setHighShelf(1500.0, 4.0);
        auto weigh = [&](float s) { return presence.process(rumble.process(f64(s))); };
        if (circular) {
            // Runs the last 0.2 s through the filters and drops the result, so that at sample 0
            // their state is that of a loop coming round.
            for (std::size_t i = n - std::min(n, samplesFor(0.2)); i < n; ++i) weigh((*ch)[i]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double w = weigh((*ch)[i]);
            power[i / block] += w * w;
        }
    }
    // The ear sums about a tenth of a second: the loudest such window is how loud the sound is.
    // A sound shorter than that is heard over the whole window, silence included.
    constexpr std::size_t kWindow = 10;
    double loudest = 0.0;
    // A loop may start its window at any block. Otherwise the window must fit: 45 blocks give 36
    // starts, and fewer than 10 blocks give one.
    const std::size_t starts =
        circular ? blocks : std::max<std::size_t>(1, blocks + 1 - std::min(blocks, kWindow));
    for (std::size_t b = 0; b < starts; ++b) {
        double sum = 0.0;
        for (std::size_t k = 0; k < kWindow; ++k) {
            const std::size_t at = circular ? (b + k) % blocks : b + k;
            if (at < blocks) sum += power[at];
        }
        loudest = std::max(loudest, sum);
    }
    const double windowSamples = static_cast<double>(kWindow * block * channels.size());
    return 10.0 * std::log10(std::max(loudest / windowSamples, 1e-24));
}

void fadeEnds(Samples& samples, double inSeconds, double outSeconds) {
    const std::size_t n = samples.size();
    // If the sound is shorter than both fades together, they overlap and multiply. A zero length
    // skips its loop, so ramp never divides by zero.
    const std::size_t in = std::min(n, samplesFor(inSeconds));
    const std::size_t out = std::min(n, samplesFor(outSeconds));
    auto ramp = [](std::size_t i, std::size_t len) {
        // 0 at i = 0, 1 at i = len.
        return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(len));
    };
    for (std::size_t i = 0; i < in; ++i) samples[i] = f32(f64(samples[i]) * ramp(i, in));
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] = f32(f64(samples[n - 1 - i]) * ramp(i, out));
}

void limit(const std::vector<Samples*>& channels, double ceiling, bool circular, double holdSeconds) {
    if (channels.empty() || channels.front()->empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(channels.front()->size());
    const auto hold = static_cast<std::ptrdiff_t>(samplesFor(holdSeconds));

    // The gain each sample needs to stay under the ceiling, taken from the loudest channel: a
    // ceiling of 0.5 and a peak of 0.8 give 0.625.
    std::vector<double> need(static_cast<std::size_t>(n), 1.0);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double p = 0.0;
        for (const Samples* ch : channels) p = std::max(p, std::abs(f64((*ch)[static_cast<std::size_t>(i)])));
        if (p > ceiling) need[static_cast<std::size_t>(i)] = ceiling / p;
    }
    auto needAt = [&](std::ptrdiff_t k) {
        if (k >= 0 && k < n) return need[static_cast<std::size_t>(k)];
        if (!circular) return 1.0;
        // The remainder of a negative number is negative in C++, so n is added first: k = -1
        // becomes n - 1.
        return need[static_cast<std::size_t>(((k % n) + n) % n)];
    };

    // held[k - first] = lowest need within `hold` of k, for k in [-hold, n + hold).
    const std::ptrdiff_t first = -hold;
    const std::ptrdiff_t last = n + hold;
    std::vector<double> held(static_cast<std::size_t>(last - first));
    std::deque<std::ptrdiff_t> window;  // indices of increasing need
    std::ptrdiff_t next = first - hold;
    for (std::ptrdiff_t k = first; k < last; ++k) {
        for (; next <= k + hold; ++next) {
            while (!window.empty() && needAt(window.back()) >= needAt(next)) window.pop_back();
            window.push_back(next);
        }
        while (window.front() < k - hold) window.pop_front();
        held[static_cast<std::size_t>(k - first)] = needAt(window.front());
    }

    // Averaging the held gain over the same width stays under every sample's need.
    const double width = static_cast<double>(2 * hold + 1);
    double sum = 0.0;
    for (std::ptrdiff_t k = 0; k < 2 * hold + 1; ++k) sum += held[static_cast<std::size_t>(k)];
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        // With hold = 2 and one need of 0.5 at sample 10, held is 0.5 from 8 to 12. The gain then
        // goes 0.9 at sample 6, 0.7 at 8, 0.6 at 9 and 0.5 at 10. The min catches rounding in the
        // running sum.
        const double g = std::min(1.0, sum / width);
        for (Samples* ch : channels) {
            auto& s = (*ch)[static_cast<std::size_t>(i)];
            s = f32(f64(s) * g);
        }
        // After the last sample the next index would lie past the end of held.
        if (i + 1 < n) {
            sum += held[static_cast<std::size_t>(i + 1 + 2 * hold)] - held[static_cast<std::size_t>(i)];
        }
    }
}

namespace {

constexpr double kMaxLimitingDb = 8.0;

std::vector<const Samples*> readOnly(const std::vector<Samples*>& channels) {
    // Copies the pointers, not the samples; a vector of Samples* does not convert to one of const
    // Samples* by itself.
    return {channels.begin(), channels.end()};
}

void scale(const std::vector<Samples*>& channels, double gain) {
    for (Samples* ch : channels) {
        for (float& s : *ch) s = f32(f64(s) * gain);
    }
}

double peakAll(const std::vector<Samples*>& channels) {
    double p = 0.0;
    for (const Samples* ch : channels) p = std::max(p, peakOf(*ch));
    return p;
}

}  // namespace

void master(const std::vector<Samples*>& channels, const LevelTarget& target, bool circular) {
    if (channels.empty() || peakAll(channels) <= 0.0) return;
    const double ceiling = fromDb(target.peakDb);
    std::vector<Samples> original;
    for (const Samples* ch : channels) original.push_back(*ch);

    // Limiting takes back part of each gain step, so step again by what is still missing; but
    // squeezing a sound by more than kMaxLimitingDb would flatten it, so it stays quieter instead.
    const double maxGainDb = target.peakDb - toDb(peakAll(channels)) + kMaxLimitingDb;
    // A source peak of -6 dB and a target of -1.5 dB cap the gain at 4.5 + 8 = 12.5 dB.
    double gainDb = std::min(maxGainDb, target.loudnessDb - loudnessDb(readOnly(channels), circular));
    for (int round = 0; round < 12; ++round) {
        // Each round starts from the untouched copy, so limiting never piles up on limiting.
        for (std::size_t c = 0; c < channels.size(); ++c) *channels[c] = original[c];
        scale(channels, fromDb(gainDb));
        limit(channels, ceiling, circular);
        const double missing = target.loudnessDb - loudnessDb(readOnly(channels), circular);
        const double next = std::min(maxGainDb, gainDb + missing);
        // An unchanged gain means the cap is reached, and another round would give the same
        // result.
        if (std::abs(missing) < 0.05 || next == gainDb) break;
        gainDb = next;
    }
    // The peak has the last word: this final gain shifts the loudness by the same number of dB.
    if (target.samePeak) scale(channels, ceiling / peakAll(channels));
}

}  // namespace soundgen
