#include "pine/ParticleConfig.h"

#include <cmath>

#include "AssetPaths.h"
#include "pine/Plist.h"

namespace pine {

namespace {

constexpr double kGlOne = 1.0;  // blend factor GL_ONE: the destination keeps its light

float num(const PlistValue& d, const char* key, float fallback) {
    const double v = d.numberOr(key, static_cast<double>(fallback));
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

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

    ParticleConfig c;
    const float max = num(d, "maxParticles", 0.0f);
    if (max < 0.0f || max > static_cast<float>(kMaxParticlesLimit)) {
        return fail("maxParticles out of range");
    }
    c.maxParticles = static_cast<int>(max);
    c.life = num(d, "particleLifespan", 0.0f);
    c.lifeVar = num(d, "particleLifespanVariance", 0.0f);
    c.duration = num(d, "duration", kForever);
    if (c.duration < 0.0f) c.duration = kForever;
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
    c.endSize = num(d, "finishParticleSize", kSameAsStart);
    c.endSizeVar = num(d, "finishParticleSizeVariance", 0.0f);

    c.startColor = colour(d, "startColor", {});
    c.startColorVar = colour(d, "startColorVariance", {0, 0, 0, 0});
    c.endColor = colour(d, "finishColor", c.startColor);
    c.endColorVar = colour(d, "finishColorVariance", {0, 0, 0, 0});

    c.startSpin = num(d, "rotationStart", 0.0f);
    c.startSpinVar = num(d, "rotationStartVariance", 0.0f);
    c.endSpin = num(d, "rotationEnd", c.startSpin);
    c.endSpinVar = num(d, "rotationEndVariance", 0.0f);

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
        if (error) *error = assetPath + ": " + why;
        return std::nullopt;
    }
    return fromPlist(*root, assetPath, error);
}

}  // namespace pine
