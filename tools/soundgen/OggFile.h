#pragma once
// Ogg Vorbis in and out, at kSampleRate. Errors are thrown as std::runtime_error.

#include <filesystem>
#include <vector>

#include "Synth.h"

namespace soundgen {

// Writes the channels (all of the same length); `quality` is Vorbis VBR quality (-0.1 .. 1).
// The stream serial is fixed by the caller so that the same sound gives the same bytes.
void writeOgg(const std::filesystem::path& path, const std::vector<const Samples*>& channels, float quality,
              int serial);

struct DecodedSound {
    long rate = 0;
    std::vector<Samples> channels;
};

DecodedSound readOgg(const std::filesystem::path& path);

}  // namespace soundgen
