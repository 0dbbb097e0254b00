#pragma once
// Every sound the game plays: its file name, what kind of sound it is and its recipe. The kind
// decides fades, levels and what the check demands of the written file.

#include <filesystem>
#include <vector>

#include "Mastering.h"
#include "Synth.h"

namespace soundgen {

enum class SoundKind {
    Effect,  // short, mono, faded at both ends
    Jingle,  // the same, but allowed to last a few seconds
    Loop,    // mono, seamless, exactly one loop long
    Music,   // stereo, seamless, quieter than the effects
};

struct SoundSpec {
    const char* name;  // file stem under Music/, as the game names it
    SoundKind kind;
    std::vector<Samples> (*render)();
};

struct KindRules {
    std::size_t channels;
    double minSeconds;
    double maxSeconds;
    LevelTarget level;
    bool seamless;
};

const std::vector<SoundSpec>& allSounds();
const KindRules& rulesFor(SoundKind kind);

// Where a sound goes: OUTDIR/Music/NAME.ogg.
std::filesystem::path fileFor(const std::filesystem::path& outDir, const SoundSpec& spec);

// The recipe's output, faded and levelled for its kind.
std::vector<Samples> produce(const SoundSpec& spec);
// Produces the sound and writes its file.
void generate(const SoundSpec& spec, const std::filesystem::path& outDir);

}  // namespace soundgen
