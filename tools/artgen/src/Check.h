#pragma once
// After the asset build: every manifest name exists, pictures have the pixel size their design
// size asks for, and every atlas frame resolves in its plist inside the texture.

#include <set>
#include <string>

#include "Manifest.h"

namespace artgen {

struct CheckOptions {
    std::set<Kind> required = {Kind::File, Kind::Frame, Kind::Particle};  // others are only counted
    double density = 2;
};

// Prints one line per problem; returns the number of problems.
int checkAssets(const Manifest& m, const std::string& assetDir, const CheckOptions& opt);

}  // namespace artgen
