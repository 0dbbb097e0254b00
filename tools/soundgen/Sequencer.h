#pragma once
// A tiny sequencer for looping music: notes on a beat grid, written as short text lines, rendered
// by a voice function into a loop whose note tails wrap around to its start.

#include <functional>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Note {
    double beat;    // start, in beats from the start of the loop
    double length;  // in beats
    int midi;
    double velocity = 1.0;
};

// Reads notes that follow each other from `startBeat`: "e5/2 g5 r/2 c#6/3 bb4" is a pitch (or r
// for a rest) with a length in eighths, 1 when left out. Throws std::invalid_argument on a typo.
std::vector<Note> parseNotes(std::string_view line, double startBeat, double velocity = 1.0);

// Reads a drum grid, one step per character: x hit, X accented hit, 1..9 hit at that ninth of
// full velocity, . rest.
std::vector<Note> parseGrid(std::string_view grid, double startBeat, double stepBeats, int midi);

// Renders one note; `gateSeconds` is its length in seconds.
using Voice = std::function<Samples(const Note& note, double gateSeconds)>;

class Sequencer {
  public:
    // A loop of `lengthBeats` beats at `bpm`.
    Sequencer(double bpm, double lengthBeats);

    std::size_t length() const { return length_; }
    double secondsPerBeat() const { return 60.0 / bpm_; }
    std::size_t sampleOf(double beat) const;

    // Every note rendered by `voice` and added at its beat, wrapping past the end to the start.
    Samples renderTrack(const std::vector<Note>& notes, const Voice& voice) const;

  private:
    double bpm_;
    std::size_t length_;
};

// Adds a mono track to a stereo mix, panned from -1 (left) to 1 (right) at equal power.
void mixPanned(Stereo& mix, const Samples& track, double gain, double pan);

// Ping-pong echo of `track` every `delay` samples, each repeat `feedback` times the last,
// wrapping around the loop.
void addEcho(Stereo& mix, const Samples& track, std::size_t delay, double feedback, double gain);

}  // namespace soundgen
