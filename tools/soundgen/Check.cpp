/*
 * Decodes the file of each catalogue sound and measures it against the rules of its kind.
 * checkSounds walks the catalogue, hands each decoded sound to problemsOf and prints a table row
 * with the problems below it. Length, peak and loudness come back through reference arguments, so
 * the row can show them even when the sound fails. Whatever readOgg or the checks throw as a
 * std::exception becomes a problem of that one sound, and the run goes on.
 */
#include "Check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Catalog.h"
#include "OggFile.h"

namespace soundgen {

namespace {

// Lossy coding moves peaks and edges a little; these margins allow for it.
constexpr double kPeakOverDb = 1.0;
constexpr double kPeakUnderDb = 1.0;
constexpr double kLoudnessSpreadDb = 2.5;
// Linear amplitude, not dB: 0.05 is about -26 dB.
constexpr double kSilentEdge = 0.05;

// The step across the seam (last sample to first) must be an ordinary step for this sound: at
// least 1 % of the steps between neighbouring samples inside the loop are larger. A cut through
// a tone stands out; noise hides a step of its own size, and so does the ear.
bool joinsSmoothly(const Samples& s) {
    const double seam = std::abs(f64(s.front()) - f64(s.back()));
    std::size_t larger = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (std::abs(f64(s[i]) - f64(s[i - 1])) > seam) ++larger;
    }
    // Multiplying keeps this in whole numbers: of 44100 steps, at least 441 must be larger. In a
    // constant signal no step is larger than the seam, so it is reported too. Needs a non-empty s,
    // or size() - 1 wraps around.
    return larger * 100 >= s.size() - 1;
}

std::vector<std::string> problemsOf(const SoundSpec& spec, const DecodedSound& sound, double& seconds,
                                    double& peakDb, double& loudness) {
    const KindRules& rules = rulesFor(spec.kind);
    std::vector<std::string> problems;
    if (sound.rate != kSampleRate) problems.push_back("rate " + std::to_string(sound.rate));
    if (sound.channels.size() != rules.channels) {
        problems.push_back(std::to_string(sound.channels.size()) + " channels");
    }
    // The measurements below use front() and back(), so this is the one problem that ends the
    // checks early. The caller's values then keep what they were set to.
    if (sound.channels.empty() || sound.channels.front().size() < 2) {
        problems.push_back("no audio");
        return problems;
    }
    const std::size_t frames = sound.channels.front().size();
    seconds = static_cast<double>(frames) / kSampleRate;
    // Equal limits mean an exact length, compared in whole frames so that not even one sample may
    // be missing.
    if (rules.minSeconds == rules.maxSeconds) {
        if (frames != samplesFor(rules.minSeconds)) problems.push_back("not exactly one loop long");
    } else if (seconds < rules.minSeconds || seconds > rules.maxSeconds) {
        problems.push_back("length out of range");
    }

    double peak = 0.0;
    std::vector<const Samples*> refs;
    for (const Samples& ch : sound.channels) {
        peak = std::max(peak, peakOf(ch));
        refs.push_back(&ch);
    }
    peakDb = toDb(peak);
    loudness = loudnessDb(refs, rules.seamless);
    if (peakDb > rules.level.peakDb + kPeakOverDb) problems.push_back("peak too high");
    if (rules.level.samePeak && peakDb < rules.level.peakDb - kPeakUnderDb)
        problems.push_back("peak too low");
    if (std::abs(loudness - rules.level.loudnessDb) > kLoudnessSpreadDb)
        problems.push_back("loudness off target");

    for (const Samples& ch : sound.channels) {
        // Runs per channel, so a stereo loop can report the same problem twice.
        if (rules.seamless) {
            if (!joinsSmoothly(ch)) problems.push_back("jumps at the loop seam");
        } else if (std::abs(f64(ch.front())) > kSilentEdge || std::abs(f64(ch.back())) > kSilentEdge) {
            problems.push_back("not silent at its ends");
        }
    }
    return problems;
}

}  // namespace

int checkSounds(const std::filesystem::path& outDir, std::ostream& out) {
    int bad = 0;
    char line[160];
    std::snprintf(line, sizeof line, "%-24s %3s %8s %9s %9s\n", "sound", "ch", "seconds", "peak dB",
                  "loud dB");
    out << line;
    for (const SoundSpec& spec : allSounds()) {
        const auto path = fileFor(outDir, spec);
        std::vector<std::string> problems;
        double seconds = 0.0;
        double peakDb = 0.0;
        double loudness = 0.0;
        std::size_t channels = 0;
        try {
            const DecodedSound sound = readOgg(path);
            channels = sound.channels.size();
            problems = problemsOf(spec, sound, seconds, peakDb, loudness);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        // After a failed decode the numbers are still the zeros set above, not measurements.
        std::snprintf(line, sizeof line, "%-24s %3zu %8.3f %9.2f %9.2f  %s\n", spec.name, channels, seconds,
                      peakDb, loudness, problems.empty() ? "ok" : "BAD");
        out << line;
        for (const std::string& p : problems) out << "    " << p << '\n';
        if (!problems.empty()) ++bad;
    }
    return bad;
}

}  // namespace soundgen
