#pragma once
// Verifies the written sounds: each file of the catalogue exists and decodes, has the right
// channels and length, sits at its level, starts and ends silent or, for loops, joins its own
// start without a jump.

#include <filesystem>
#include <ostream>

namespace soundgen {

// Prints one line per sound and every problem found; returns the number of bad sounds.
int checkSounds(const std::filesystem::path& outDir, std::ostream& out);

}  // namespace soundgen
