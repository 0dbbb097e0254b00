// The menu theme: 32 bars in C major at 105 beats a minute (a little over 73 s), made to loop.
// Form A A' B A'': the first A is light (marimba, sparse drums) so that the join from the
// busiest part back to the start breathes; A'' leads back to A through its G chord.

#include <array>
#include <cmath>
#include <string_view>

#include "Recipes.h"
#include "Sequencer.h"
#include "Voices.h"

namespace soundgen {

namespace {

constexpr double kBpm = 105.0;  // 25200 samples a beat: the grid falls on whole samples
constexpr int kBars = 32;
constexpr double kBeatsPerBar = 4.0;

// In beats, not seconds, with bars counted from 0: barStart(8) is 32, where A' begins.
double barStart(int bar) {
    return kBeatsPerBar * bar;
}

struct Chord {
    double beat;
    double beats;
    int root;  // pitch class, C = 0
    bool minor;
};

// Semitones above C, as used by Chord::root.
constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9;

std::vector<Chord> chords() {
    struct Bar {
        int root;
        bool minor;
    };
    constexpr std::array<Bar, 8> kA{
        {{C, false}, {A, true}, {F, false}, {G, false}, {C, false}, {A, true}, {D, true}, {G, false}}};
    constexpr std::array<Bar, 8> kB{
        {{F, false}, {G, false}, {E, true}, {A, true}, {D, true}, {G, false}, {C, false}, {G, false}}};
    std::vector<Chord> out;
    for (int bar = 0; bar < kBars; ++bar) {
        // Sections 0 to 3 are A, A', B and A''. All but B read kA, and A' swaps its last two bars
        // below. The result is 33 chords in time order without gaps, as one bar holds two.
        const int section = bar / 8;
        const auto& bars = section == 2 ? kB : kA;
        const Bar b = bars[static_cast<std::size_t>(bar % 8)];
        const double at = barStart(bar);
        if (section == 1 && bar % 8 == 6) {
            // A' closes: ii - V in one bar, then home.
            out.push_back({at, 2.0, D, true});
            out.push_back({at + 2.0, 2.0, G, false});
        } else if (section == 1 && bar % 8 == 7) {
            out.push_back({at, 4.0, C, false});
        } else {
            out.push_back({at, 4.0, b.root, b.minor});
        }
    }
    return out;
}

// The chord's three notes, each moved into [low, low + 12).
std::array<int, 3> voicing(const Chord& c, int low) {
    // The order stays root, third, fifth, even when moving the notes changes which is lowest. With
    // low = 55, A minor gives 57, 60, 64 but F major gives 65, 57, 60.
    std::array<int, 3> notes{c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    for (int& n : notes) {
        n %= 12;
        while (n < low) n += 12;
    }
    return notes;
}

// One line per bar, eighths: 8 per bar.
constexpr std::array<std::string_view, 8> kMelodyA{
    "e5/2 g5 e5 c5/2 g4/2",  "a4 c5 e5/2 d5 c5 a4/2", "f4 a4 c5/2 f5/2 e5 d5", "d5/3 b4 g4/4",
    "e5/2 g5 e5 c6/2 b5 a5", "a5/2 e5/2 c5/2 e5 a5",  "f5 e5 d5 c5 d5/2 f5/2", "e5/2 d5/2 b4/2 g4 b4"};
// These replace the last two bars of A' so that the tune follows its D minor, G and C chords. Both
// lines still fill 8 eighths.
constexpr std::string_view kEndingA2[] = {"f5 e5 d5 c5 d5/2 b4/2", "c5/6 r/2"};
constexpr std::array<std::string_view, 8> kMelodyB{
    "a5/3 g5 f5/2 c5/2",    "d5 e5 f5 g5 b5/2 g5/2", "g5/3 e5 b4/2 e5/2",    "c6/2 b5 a5 e5/4",
    "f5/2 a5/2 d6/2 c6 a5", "b5/3 a5 g5/2 f5/2",     "e5/2 g5 c6 e6/2 c6/2", "d6/4 b5/2 g5/2"};

std::vector<Note> melody(int section) {
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        std::string_view line =
            section == 2 ? kMelodyB[static_cast<std::size_t>(bar)] : kMelodyA[static_cast<std::size_t>(bar)];
        if (section == 1 && bar >= 6) line = kEndingA2[bar - 6];
        // Each line starts from its own bar, so a line of the wrong length cannot shift the bars
        // after it. The beats count from the start of the loop, not of the section.
        for (const Note& n : parseNotes(line, barStart(section * 8 + bar))) notes.push_back(n);
    }
    return notes;
}

void append(std::vector<Note>& to, const std::vector<Note>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Drum notes carry these numbers in Note::midi, where they choose the piece to strike instead of a
// pitch.
struct Kit {
    static constexpr int kKick = 36, kSnare = 38, kHat = 42, kOpenHat = 46, kCrash = 49;
};

Samples drum(int piece, Rng& rng) {
    switch (piece) {
        case Kit::kKick:
            return kick(rng);
        case Kit::kSnare:
            return snare(rng);
        case Kit::kHat:
            return hat(rng, 0.02);
        case Kit::kOpenHat:
            return hat(rng, 0.09);
        // Takes the crash, and with it any number not listed above.
        default:
            return crash(rng, 1.6);
    }
}

std::vector<Note> drums() {
    std::vector<Note> notes;
    // A grid has 16 characters, so 16 steps of 0.25 fill the bar's 4 beats. Keep that length when
    // editing a pattern.
    constexpr double kStep = 0.25;  // sixteenths
    for (int bar = 0; bar < kBars; ++bar) {
        const int section = bar / 8;
        const bool light = section == 0;
        // The last bar of each section is a fill: the snare gets busy in the fourth beat while the
        // hat falls silent there.
        const bool fill = bar % 8 == 7;
        const double at = barStart(bar);
        std::string_view kickGrid = light ? "x.......x......." : "x.....x.x.......";
        // B adds a kick on step 14, half a beat before the next bar.
        if (section == 2 && !fill) kickGrid = "x.....x.x.....x.";
        std::string_view snareGrid = fill ? "....x.......4679" : "....x.......x...";
        std::string_view hatGrid = light ? "..x...x...x...x." : "x.X.x.X.x.X.x.X.";
        if (fill) hatGrid = "x.X.x.X.x.X.....";
        append(notes, parseGrid(kickGrid, at, kStep, Kit::kKick));
        append(notes, parseGrid(snareGrid, at, kStep, Kit::kSnare));
        append(notes, parseGrid(hatGrid, at, kStep, Kit::kHat));
        // Lands on every second bar outside the light section, on top of the closed hat in the
        // same step. The fill bars are odd too, so they are excluded by name.
        if (!light && bar % 2 == 1 && !fill)
            append(notes, parseGrid("..............x.", at, kStep, Kit::kOpenHat));
        if (bar % 8 == 0) notes.push_back({at, 1.0, Kit::kCrash, section == 0 ? 0.6 : 1.0});
    }
    return notes;
}

std::vector<Note> bassLine(const std::vector<Chord>& progression) {
    std::vector<Note> notes;
    for (const Chord& c : progression) {
        // Roots 0 to 9 become 36 to 45. A full bar of G plays 43, 43, 50, 55, 50.
        const int root = 36 + c.root;  // octave 2
        if (c.beats >= 4.0) {
            // Root, root-fifth, octave, fifth: a bounce that leans into the next bar.
            notes.push_back({c.beat, 0.9, root, 1.0});
            notes.push_back({c.beat + 1.0, 0.45, root, 0.8});
            notes.push_back({c.beat + 1.5, 0.45, root + 7, 0.8});
            notes.push_back({c.beat + 2.0, 0.9, root + 12, 0.9});
            // The short pattern covers two beats, which suits the split bar in A'. A three-beat
            // chord would leave its last beat empty.
            notes.push_back({c.beat + 3.0, 0.9, root + 7, 0.8});
        } else {
            notes.push_back({c.beat, 0.9, root, 1.0});
            notes.push_back({c.beat + 1.0, 0.9, root + 7, 0.8});
        }
    }
    return notes;
}

// Chords plucked on the off-beats, strummed a few milliseconds apart.
std::vector<Note> offbeatChords(const std::vector<Chord>& progression) {
    std::vector<Note> notes;
    for (const Chord& c : progression) {
        const auto voiced = voicing(c, 55);
        // A four-beat chord is struck at 0.5, 1.5, 2.5 and 3.5, a two-beat chord at 0.5 and 1.5.
        for (double b = 0.5; b < c.beats; b += 1.0) {
            for (std::size_t k = 0; k < 3; ++k) {
                // 0.025 beats are about 14 ms at this tempo, so the third note comes some 29 ms
                // after the first.
                notes.push_back({c.beat + b + 0.025 * static_cast<double>(k), 0.25, voiced[k], 0.8});
            }
        }
    }
    return notes;
}

std::vector<Note> padChords(const std::vector<Chord>& progression) {
    std::vector<Note> notes;
    for (const Chord& c : progression) {
        if (c.beat < barStart(8)) continue;  // the light section has no pad
        for (int n : voicing(c, 60)) notes.push_back({c.beat, c.beats, n, 1.0});
    }
    return notes;
}

Samples pad(double hz, double gate) {
    const Adsr env{.attack = 0.25, .decayTau = 0.5, .sustain = 0.8, .release = 0.3};
    // Sized by the envelope rather than the gate alone, so a note can outlast its gate.
    Samples out(samplesFor(env.length(gate)));
    Oscillator a;
    Oscillator b(0.5);
    Biquad lp;
    lp.setLowpass(1200.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The two saws sit about 5 cents above and below the pitch. On middle C they drift against
        // each other about 1.6 times a second, which keeps the held chord moving.
        const double v = 0.5 * a.saw(hz * 1.003) + 0.5 * b.saw(hz / 1.003);
        out[i] = f32(lp.process(v) * env.at(timeOf(i), gate));
    }
    return out;
}

}  // namespace

Stereo menuTheme() {
    // 128 beats; the tracks and the mix share this length, so the parts line up sample by sample.
    const Sequencer seq(kBpm, kBeatsPerBar * kBars);
    const auto progression = chords();
    // One generator with a fixed seed feeds the plucks and then the drums. Reordering or adding
    // parts that draw from it changes the noise of those that follow.
    Rng rng(seedOf("menu theme"));

    // The marimba has the tune in the first A and the lead has the other three sections.
    std::vector<Note> intro = melody(0);
    std::vector<Note> tune;
    for (int section = 1; section < 4; ++section) append(tune, melody(section));

    Stereo mix{Samples(seq.length(), 0.0f), Samples(seq.length(), 0.0f)};

    const Samples marimbaTrack =
        seq.renderTrack(intro, [](const Note& n, double) { return marimba(midiToHz(n.midi), 0.6); });
    mixPanned(mix, marimbaTrack, 0.4, 0.1);

    // Sounding 85 % of each note leaves a small gap, so repeated notes stay apart.
    const Samples leadTrack =
        seq.renderTrack(tune, [](const Note& n, double gate) { return lead(midiToHz(n.midi), gate * 0.85); });
    mixPanned(mix, leadTrack, 0.3, 0.0);
    // The echo is darker than the lead so it stays behind it.
    Samples dry = leadTrack;
    // The echo is fed by both tune instruments, so the intro gets it as well.
    addWrapped(dry, marimbaTrack, 0, 1.0);
    Samples echo(dry.size());
    OnePole dark(2500.0);
    // This pass throws its output away. It leaves the filter in the state the end of the loop
    // produces, so the echo does not jump at the seam.
    for (float s : dry) dark.lowpass(f64(s));  // warm up around the loop first
    for (std::size_t i = 0; i < dry.size(); ++i) echo[i] = f32(dark.lowpass(f64(dry[i])));
    // Three quarters of a beat, about 0.43 s, puts the repeats between the main beats.
    addEcho(mix, echo, seq.sampleOf(0.75), 0.35, 0.22);

    // Bells an octave over the tune in the last A, for a lift before the loop starts again.
    std::vector<Note> lift;
    for (const Note& n : tune) {
        // Beats count from the start of the loop, so this test alone picks out the last section.
        if (n.beat >= barStart(24)) lift.push_back({n.beat, n.length, n.midi + 12, 1.0});
    }
    mixPanned(mix, seq.renderTrack(lift, [](const Note& n, double) { return bell(midiToHz(n.midi), 0.5); }),
              0.1, 0.35);

    mixPanned(
        mix,
        seq.renderTrack(offbeatChords(progression),
                        [&rng](const Note& n, double) { return pluck(midiToHz(n.midi), 0.4, 0.45, rng); }),
        0.28, -0.4);
    mixPanned(mix,
              seq.renderTrack(padChords(progression),
                              [](const Note& n, double gate) { return pad(midiToHz(n.midi), gate); }),
              0.06, 0.0);
    mixPanned(mix,
              seq.renderTrack(bassLine(progression),
                              [](const Note& n, double gate) { return bass(midiToHz(n.midi), gate); }),
              0.45, 0.0);

    const std::vector<Note> kit = drums();
    // Splits the kit by piece, because gain and pan are set for a whole track at a time.
    auto only = [&kit](int piece) {
        std::vector<Note> notes;
        for (const Note& n : kit) {
            if (n.midi == piece) notes.push_back(n);
        }
        return notes;
    };
    struct DrumPart {
        int piece;
        double gain;
        double pan;
    };
    // The order matters for the sound as well: the pieces draw from the shared generator in this
    // sequence.
    constexpr DrumPart kParts[] = {{Kit::kKick, 0.55, 0.0},
                                   {Kit::kSnare, 0.4, 0.05},
                                   {Kit::kHat, 0.15, 0.3},
                                   {Kit::kOpenHat, 0.1, 0.3},
                                   {Kit::kCrash, 0.13, -0.2}};
    for (const DrumPart& part : kParts) {
        const Samples track =
            seq.renderTrack(only(part.piece), [&](const Note&, double) { return drum(part.piece, rng); });
        mixPanned(mix, track, part.gain, part.pan);
    }
    return mix;
}

}  // namespace soundgen
