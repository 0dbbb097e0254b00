/*
 * Turns a particle effect's property list into a ParticleConfig. load() reads the file and
 * fromPlist() does the checking: required numbers first, then the emitter type and the ranges, and
 * only then are fields filled in. Failure returns nullopt with a message that starts with the
 * asset path, if the caller passed a string for it. Optional settings that are missing or of the
 * wrong kind take defaults.
 */
#include "pine/ParticleConfig.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "AssetPaths.h"
#include "pine/Plist.h"

namespace pine {

namespace {

constexpr double kGlOne = 1.0;  // blend factor GL_ONE: the destination keeps its light

// Beyond float a value is not a setting: it reads as the fallback.
float num(const PlistValue& d, const char* key, float fallback) {
    const double v = d.numberOr(key, static_cast<double>(fallback));
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    return std::isfinite(v) && std::fabs(v) <= largest ? static_cast<float>(v) : fallback;
}

// A number the emitter turns into counts or times, checked against its range.
struct Range {
    const char* key;
    double lo, hi;
};
constexpr Range kRanges[] = {
    {"maxParticles", 0, ParticleConfig::kMaxParticlesLimit},
    {"particleLifespan", 0, 3600},
    {"particleLifespanVariance", 0, 3600},
    {"duration", -1, 86400},
    {"emissionRate", 0, 1.0e6},
};

// Stream formatting keeps messages short: 3600 stays "3600" and 1000000 becomes "1e+06".
std::string rangeText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// Builds keys such as "startColorRed". The channels fall back one by one, so a file may give just
// some of them.
ParticleConfig::Color colour(const PlistValue& d, const std::string& prefix, ParticleConfig::Color fallback) {
    return {num(d, (prefix + "Red").c_str(), fallback.r), num(d, (prefix + "Green").c_str(), fallback.g),
            num(d, (prefix + "Blue").c_str(), fallback.b), num(d, (prefix + "Alpha").c_str(), fallback.a)};
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromPlist(const PlistValue& d, const std::string& assetPath,
                                                        std::string* error) {
    const auto fail = [&](const std::string& message) -> std::optional<ParticleConfig> {
        if (error) *error = assetPath + ": " + message;
        return std::nullopt;
    };
    if (!d.isDict()) return fail("not a dictionary");
    for (const char* key : {"maxParticles", "particleLifespan"}) {
        const auto* v = d.find(key);
        if (!v || !v->asNumber()) return fail(std::string("needs the number ") + key);
    }
    if (num(d, "emitterType", 0.0f) != 0.0f) return fail("only gravity emitters are supported");

    for (const Range& r : kRanges) {
        const auto* v = d.find(r.key);
        const auto n = v ? v->asNumber() : std::nullopt;
        // Missing optional keys pass here and get their defaults below.
        if (!n) continue;
        // Written as a negation so that NaN, for which both comparisons are false, is refused as
        // well.
        if (!(*n >= r.lo && *n <= r.hi)) {
            return fail(std::string(r.key) + " " + rangeText(*n) + " is outside the allowed range " +
                        rangeText(r.lo) + ".." + rangeText(r.hi));
        }
    }

    ParticleConfig c;
    c.maxParticles = static_cast<int>(num(d, "maxParticles", 0.0f));
    c.life = num(d, "particleLifespan", 0.0f);
    c.lifeVar = num(d, "particleLifespanVariance", 0.0f);
    c.duration = num(d, "duration", kForever);
    // Any negative duration means endless, so -0.5 is stored as kForever too.
    if (c.duration < 0.0f) c.duration = kForever;
    // The default rate refills the pool just as particles die: 300 particles living 2 seconds give
    // 150 per second. A zero lifespan gives rate 0 instead of a division by zero.
    const float fill = c.life > 0.0f ? static_cast<float>(c.maxParticles) / c.life : 0.0f;
    c.emissionRate = std::fmax(0.0f, num(d, "emissionRate", fill));

    c.angle = num(d, "angle", 90.0f);
    c.angleVar = num(d, "angleVariance", 0.0f);
    c.speed = num(d, "speed", 0.0f);
    c.speedVar = num(d, "speedVariance", 0.0f);
    c.gravity = {num(d, "gravityx", 0.0f), num(d, "gravityy", 0.0f)};
    c.sourceVar = {num(d, "sourcePositionVariancex", 0.0f), num(d, "sourcePositionVariancey", 0.0f)};

    c.startSize = num(d, "startParticleSize", 0.0f);
    c.startSizeVar = num(d, "startParticleSizeVariance", 0.0f);
    // The marker makes a particle keep its own start size, variance included, which a copy of
    // startSize could not do.
    c.endSize = num(d, "finishParticleSize", kSameAsStart);
    c.endSizeVar = num(d, "finishParticleSizeVariance", 0.0f);

    c.startColor = colour(d, "startColor", {});
    c.startColorVar = colour(d, "startColorVariance", {0, 0, 0, 0});
    // Start values serve as defaults here and for rotationEnd, so the start fields must be read
    // first.
    c.endColor = colour(d, "finishColor", c.startColor);
    c.endColorVar = colour(d, "finishColorVariance", {0, 0, 0, 0});

    c.startSpin = num(d, "rotationStart", 0.0f);
    c.startSpinVar = num(d, "rotationStartVariance", 0.0f);
    c.endSpin = num(d, "rotationEnd", c.startSpin);
    c.endSpinVar = num(d, "rotationEndVariance", 0.0f);

    // An explicit blendAdditive decides, even when false; the blend factor counts only if that key
    // is absent or cannot be read as a bool.
    if (const auto* additive = d.find("blendAdditive"); additive && additive->asBool()) {
        c.additive = *additive->asBool();
    } else {
        c.additive = d.numberOr("blendFuncDestination", 0.0) == kGlOne;
    }
    const std::string texture = d.stringOr("textureFileName", "");
    if (!texture.empty()) c.texturePath = assetPathBeside(assetPath, texture);
    return c;
}

std::optional<ParticleConfig> ParticleConfig::load(const std::string& assetPath, std::string* error) {
    std::string why;
    auto root = Plist::load(assetPath, &why);
    if (!root) {
        // Plist errors come without the path, so it is added here; fromPlist() adds it itself.
        if (error) *error = assetPath + ": " + why;
        return std::nullopt;
    }
    return fromPlist(*root, assetPath, error);
}

}  // namespace pine
