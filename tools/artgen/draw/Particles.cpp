// Particle effects: emitter settings for the engine's particle plists.
#include "Recipes.h"

namespace artgen {

namespace {

// Builds the settings of three particle effects as named numbers and flags. One helper spells a
// colour out as four entries, and another makes a starting spec with variances, gravity and
// rotation at zero and additive blending on. The three recipes begin from that spec and overwrite
// what they need. They ignore the item they are given, so an effect's settings depend on the
// palette alone.
void color(ParticleSpec& s, const std::string& prefix, const Color& c) {
    s.numbers[prefix + "Red"] = c.r;
    s.numbers[prefix + "Green"] = c.g;
    s.numbers[prefix + "Blue"] = c.b;
    s.numbers[prefix + "Alpha"] = c.a;
}

// The zeros go in first so that a recipe need name only what it changes: meteorTrail sets no
// gravity, yet its spec still carries gravityx and gravityy as 0.
ParticleSpec base() {
    ParticleSpec s;
    for (const char* k : {"startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
                          "startColorVarianceAlpha", "gravityx", "gravityy", "rotationStart", "rotationEnd",
                          "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSizeVariance",
                          "speedVariance", "angleVariance", "particleLifespanVariance"})
        s.numbers[k] = 0;
    s.flags["blendAdditive"] = true;
    return s;
}

// Gold sparkles rising around the hero or a moved turret; about a second long.
ParticleSpec sparkle(const Item&, const Palette& p) {
    ParticleSpec s = base();
    s.numbers["maxParticles"] = 60;
    s.numbers["duration"] = 0.6;
    // Rate 80 over a duration of 0.6 gives 48 particles, below the limit of 60; raise the rate or
    // the duration much and the limit starts to bite.
    s.numbers["emissionRate"] = 80;
    s.numbers["particleLifespan"] = 0.7;
    s.numbers["particleLifespanVariance"] = 0.25;
    s.numbers["angle"] = 90;
    s.numbers["angleVariance"] = 40;
    s.numbers["speed"] = 60;
    s.numbers["speedVariance"] = 25;
    s.numbers["gravityy"] = -40;
    s.numbers["sourcePositionVariancex"] = 22;
    s.numbers["sourcePositionVariancey"] = 10;
    s.numbers["startParticleSize"] = 14;
    s.numbers["startParticleSizeVariance"] = 6;
    s.numbers["finishParticleSize"] = 2;
    color(s, "startColor", p["gold"]);
    // Alpha 0 at the end makes a particle fade out instead of vanishing at full strength.
    color(s, "finishColor", p["white"].alpha(0));
    s.numbers["startColorVarianceGreen"] = 0.1;
    s.numbers["rotationEnd"] = 180;
    return s;
}

// A burst of coloured stars over the victory stars.
ParticleSpec fireworks(const Item&, const Palette& p) {
    ParticleSpec s = base();
    s.numbers["maxParticles"] = 80;
    s.numbers["duration"] = 0.15;
    // A short, dense burst: 500 * 0.15 = 75 particles, just under the limit of 80.
    s.numbers["emissionRate"] = 500;
    s.numbers["particleLifespan"] = 0.9;
    s.numbers["particleLifespanVariance"] = 0.2;
    s.numbers["angle"] = 90;
    // 90 plus or minus 180 covers the full circle, so the stars fly out in all directions.
    s.numbers["angleVariance"] = 180;
    s.numbers["speed"] = 140;
    s.numbers["speedVariance"] = 50;
    s.numbers["gravityy"] = -160;
    s.numbers["startParticleSize"] = 16;
    s.numbers["startParticleSizeVariance"] = 6;
    s.numbers["finishParticleSize"] = 4;
    color(s, "startColor", p["magic"]);
    s.numbers["startColorVarianceRed"] = 0.3;
    s.numbers["startColorVarianceGreen"] = 0.5;
    s.numbers["startColorVarianceBlue"] = 0.5;
    color(s, "finishColor", p["gold"].alpha(0));
    s.numbers["rotationEnd"] = 360;
    return s;
}

// The fiery trail of a falling meteor; runs until the meteor is removed.
ParticleSpec meteorTrail(const Item&, const Palette& p) {
    ParticleSpec s = base();
    s.numbers["maxParticles"] = 120;
    s.numbers["duration"] = -1;
    // With a longest life of 0.45 + 0.15 = 0.6, about 84 particles are alive at once, under the
    // limit of 120.
    s.numbers["emissionRate"] = 140;
    s.numbers["particleLifespan"] = 0.45;
    s.numbers["particleLifespanVariance"] = 0.15;
    s.numbers["angle"] = 135;
    s.numbers["angleVariance"] = 14;
    s.numbers["speed"] = 90;
    s.numbers["speedVariance"] = 30;
    s.numbers["sourcePositionVariancex"] = 8;
    s.numbers["sourcePositionVariancey"] = 8;
    s.numbers["startParticleSize"] = 34;
    s.numbers["startParticleSizeVariance"] = 10;
    s.numbers["finishParticleSize"] = 8;
    color(s, "startColor", p["fire_mid"]);
    s.numbers["startColorVarianceGreen"] = 0.15;
    color(s, "finishColor", p["fire_outer"].alpha(0));
    return s;
}

}  // namespace

void addParticleRecipes(Recipes& r) {
    r.addParticle("particle_sparkle", sparkle);
    r.addParticle("particle_fireworks", fireworks);
    r.addParticle("particle_meteor_trail", meteorTrail);
}

}  // namespace artgen
