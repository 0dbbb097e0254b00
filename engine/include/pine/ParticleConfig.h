#pragma once
// The settings of a particle effect, read from a ".plist" dictionary in the common emitter
// layout (gravity emitters only):
//   maxParticles, particleLifespan                   required
//   duration                                         seconds, -1 (default) = forever
//   emissionRate                                     per second; default maxParticles / lifespan
//   particleLifespanVariance, angle, angleVariance   angle: degrees anticlockwise from +x, 90 = up
//   speed, speedVariance, gravityx, gravityy         units per second (squared), y up
//   sourcePositionVariancex, sourcePositionVariancey
//   startParticleSize, finishParticleSize            units; finish -1 = keep the start size
//     (+ ...Variance)
//   startColorRed/Green/Blue/Alpha, finishColor...   0..1 (+ startColorVarianceRed ...)
//   rotationStart, rotationEnd (+ ...Variance)       degrees clockwise
//   blendAdditive                                    or blendFuncDestination 1 (GL_ONE)
//   textureFileName                                  a picture beside the plist
// Every "Variance" is the half-width of a uniform spread around its value.

#include <optional>
#include <string>

#include "pine/Geometry.h"

namespace pine {

class PlistValue;

struct ParticleConfig {
    struct Color {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    };
    static constexpr float kForever = -1.0f;
    static constexpr float kSameAsStart = -1.0f;
    static constexpr int kMaxParticlesLimit = 10000;

    int maxParticles = 0;
    float duration = kForever;
    float emissionRate = 0.0f;
    float life = 0.0f, lifeVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;
    float speed = 0.0f, speedVar = 0.0f;
    Vec2 gravity;
    Vec2 sourceVar;
    float startSize = 0.0f, startSizeVar = 0.0f;
    float endSize = kSameAsStart, endSizeVar = 0.0f;
    Color startColor, startColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    Color endColor, endColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;
    bool additive = false;
    std::string texturePath;  // asset path, empty when the file names none

    // Nothing, with `error` set, when the file is missing, broken or of an unsupported kind.
    static std::optional<ParticleConfig> load(const std::string& assetPath, std::string* error = nullptr);
    static std::optional<ParticleConfig> fromPlist(const PlistValue& root, const std::string& assetPath,
                                                   std::string* error = nullptr);
};

}  // namespace pine
