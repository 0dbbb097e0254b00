// soundgen OUTDIR          writes every sound of the game into OUTDIR/Music/
// soundgen --check OUTDIR  verifies the sounds written there

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "Catalog.h"
#include "Check.h"

namespace {

// Exit status 2 marks a bad command line, distinct from 1 for a failed check or generation.
int usage() {
    std::cerr << "usage: soundgen OUTDIR | soundgen --check OUTDIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--check") {
        const int bad = soundgen::checkSounds(argv[2], std::cout);
        if (bad != 0) std::cerr << bad << " bad sound(s)\n";
        return bad == 0 ? 0 : 1;
    }
    // The dash test catches `soundgen --check` with no directory: argc is 2 there, and without it
    // a directory named `--check` would be created and filled. An output directory that does start
    // with a dash must be given as `./-name`.
    if (argc != 2 || std::string_view(argv[1]).starts_with("-")) return usage();

    const std::filesystem::path outDir = argv[1];
    try {
        std::filesystem::create_directories(outDir / "Music");
        const auto start = std::chrono::steady_clock::now();
        // An exception from one spec abandons the rest and skips the summary line, ending with
        // status 1.
        for (const soundgen::SoundSpec& spec : soundgen::allSounds()) soundgen::generate(spec, outDir);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("soundgen: %zu sounds in %.2f s\n", soundgen::allSounds().size(), took.count());
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
