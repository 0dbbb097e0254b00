/*
 * Turns short text lines into notes and renders them into loops for a stereo mix. The parsers give
 * notes timed in beats; renderTrack has a voice play each one and folds the result into a buffer
 * of the loop's length; mixPanned and addEcho then lay that track into the mix. The mix must have
 * its size before echoes are added, since wrapping into an empty buffer does nothing, while
 * mixPanned grows it as needed.
 */
#include "Sequencer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// Gives the MIDI number, with c as the start of each octave: "a4" is 12 * 5 + 9 = 69.
int pitchOf(std::string_view token) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (token.empty() || token[0] < 'a' || token[0] > 'g') {
        throw std::invalid_argument("bad pitch: " + std::string(token));
    }
    int semitone = kSemitone[token[0] - 'a'];
    std::size_t pos = 1;
    // The first letter is always the pitch, so in "bb4" the second b is the flat: 11 - 1 + 60 =
    // 70. The semitone may leave 0..11: "cb4" gives 59, the same as "b3".
    if (pos < token.size() && token[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (pos + 1 < token.size() && token[pos] == 'b') {
        --semitone;
        ++pos;
    }
    if (pos >= token.size()) throw std::invalid_argument("no octave: " + std::string(token));
    int octave = 0;
    for (; pos < token.size(); ++pos) {
        if (token[pos] < '0' || token[pos] > '9')
            throw std::invalid_argument("bad octave: " + std::string(token));
        octave = octave * 10 + (token[pos] - '0');
    }
    return 12 * (octave + 1) + semitone;
}

}  // namespace

std::vector<Note> parseNotes(std::string_view line, double startBeat, double velocity) {
    std::vector<Note> notes;
    double beat = startBeat;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = line.find(' ', pos);
        if (end == std::string_view::npos) end = line.size();
        std::string_view token = line.substr(pos, end - pos);
        pos = end;

        double eighths = 1.0;
        if (const std::size_t slash = token.find('/'); slash != std::string_view::npos) {
            eighths = std::stod(std::string(token.substr(slash + 1)));
            token = token.substr(0, slash);
        }
        // Two eighths make one beat, so "e5/2" lasts 1 beat and a bare "g5" half a beat.
        const double length = eighths / 2.0;
        // A rest adds no note but still moves the beat on.
        if (token != "r") notes.push_back({beat, length, pitchOf(token), velocity});
        beat += length;
    }
    return notes;
}

std::vector<Note> parseGrid(std::string_view grid, double startBeat, double stepBeats, int midi) {
    std::vector<Note> notes;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const char c = grid[i];
        double velocity = 0.0;
        if (c == 'x') velocity = 0.8;
        if (c == 'X') velocity = 1.0;
        // '5' gives 5/9, about 0.56. Characters that match nothing, '0' and spaces included, are
        // silent but still take up a step.
        if (c >= '1' && c <= '9') velocity = (c - '0') / 9.0;
        if (velocity > 0.0)
            notes.push_back({startBeat + stepBeats * static_cast<double>(i), stepBeats, midi, velocity});
    }
    return notes;
}

Sequencer::Sequencer(double bpm, double lengthBeats) : bpm_(bpm), length_(0) {
    length_ = sampleOf(lengthBeats);
}

std::size_t Sequencer::sampleOf(double beat) const {
    // Works from the absolute beat, so rounding does not add up along the loop. At 120 bpm, beat
    // 16 is 8 s, or sample 352800.
    return samplesFor(beat * secondsPerBeat());
}

Samples Sequencer::renderTrack(const std::vector<Note>& notes, const Voice& voice) const {
    Samples track(length_, 0.0f);
    for (const Note& note : notes) {
        addWrapped(track, voice(note, note.length * secondsPerBeat()), sampleOf(note.beat), note.velocity);
    }
    return track;
}

void mixPanned(Stereo& mix, const Samples& track, double gain, double pan) {
    // Maps pan -1..1 to 0..90 degrees. The squares of cosine and sine sum to 1, so power is
    // constant; the centre gives each side about 0.707.
    const double angle = (pan + 1.0) * kPi / 4.0;
    addAt(mix.left, track, 0, gain * std::cos(angle));
    addAt(mix.right, track, 0, gain * std::sin(angle));
}

void addEcho(Stereo& mix, const Samples& track, std::size_t delay, double feedback, double gain) {
    double level = gain;
    // Starts at k = 1, so the dry track is not added. With gain 0.3 and feedback 0.5 nine repeats
    // stay above 1e-3. Feedback must be below 1 for the loop to end.
    for (std::size_t k = 1; level > 1e-3; ++k) {
        addWrapped(k % 2 == 1 ? mix.left : mix.right, track, k * delay, level);
        level *= feedback;
    }
}

}  // namespace soundgen
