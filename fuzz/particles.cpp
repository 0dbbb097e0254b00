// A particle effect's settings: read, then two seconds of the effect.

#include "FuzzSupport.h"
#include "pine/ParticleConfig.h"
#include "pine/ParticleSystem.h"
#include "pine/Plist.h"

// Turns the input into a property list and that into a configuration, stopping early if either is
// refused. The effect built from it may not hold more particles than the configured maximum after
// a step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto root = pine::Plist::parse(fuzz::text(data, size));
    if (!root) return 0;
    auto config = pine::ParticleConfig::fromPlist(*root, "Editor/fuzz.plist");
    if (!config) return 0;
    FUZZ_CHECK(config->maxParticles >= 0 && config->maxParticles <= pine::ParticleConfig::kMaxParticlesLimit);
    pine::ParticleSystem effect(*config);
    // A fixed seed keeps the seed from varying between runs of the same input.
    effect.setSeed(7);
    for (int step = 0; step < 120; ++step) {
        effect.update(1.0f / 60.0f);
        FUZZ_CHECK(effect.particleCount() <= static_cast<std::size_t>(config->maxParticles));
    }
    return 0;
}
