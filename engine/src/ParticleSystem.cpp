/*
 * Simulates and draws a particle emitter as a node. update() emits what is due, ages and moves the
 * particles, compacts the list and may remove the finished node; draw() turns each particle into
 * one quad. Positions are relative to the emitter, with its position at birth kept aside for the
 * Free mode. Random values come from a per-system generator and particles keep their order, so
 * equal steps give equal pictures.
 */
#include "pine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "pine/Log.h"
#include "pine/Renderer.h"
#include "pine/TextureCache.h"

namespace pine {

namespace {

// Accumulated game time drifts by a few ulps over a step sequence; a particle due at exactly
// a step boundary is still emitted in that step.
constexpr double kTimeSlack = 1e-9;

// Seeds depend on creation order alone, so the n-th system gets the same seed in every run.
std::uint64_t nextSeed() {
    static std::uint64_t counter = 0;
    return 0x9E3779B97F4A7C15ull * ++counter;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The scale is the inherited colour: 0.5 with scale 200 gives 100. Clamping matters because the
// channels can drift slightly past 0 or 1 in update().
std::uint8_t toByte(float unit, std::uint8_t scale) {
    return static_cast<std::uint8_t>(std::lround(clamp01(unit) * static_cast<float>(scale)));
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(std::move(config)), rng_(nextSeed()) {
    if (!config_.texturePath.empty()) frame_ = TextureCache::shared().frameForFile(config_.texturePath);
    // update() emits no more than maxParticles at a time, so this one allocation is enough.
    particles_.reserve(static_cast<std::size_t>(std::max(0, config_.maxParticles)));
    active_ = config_.maxParticles > 0;
    // Puts the system on the ticking list now; update() is called once the node is in a running
    // tree.
    scheduleUpdate();
}

std::unique_ptr<ParticleSystem> ParticleSystem::fromFile(const std::string& path) {
    std::string error;
    auto config = ParticleConfig::load(path, &error);
    // A failed load still returns a node, built from a default config, so callers need no null
    // check.
    if (!config) {
        logWarning("particle effect " + error);
        return std::make_unique<ParticleSystem>(ParticleConfig{});
    }
    return std::make_unique<ParticleSystem>(std::move(*config));
}

void ParticleSystem::stopSystem() {
    // Just emission ends; living particles go on until their life runs out.
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::resetSystem() {
    // The generator is not rewound, so a restarted effect differs from its first run.
    particles_.clear();
    active_ = config_.maxParticles > 0;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    emitted_ = 0;
}

float ParticleSystem::spread() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so unit stays below 1 and the result
    // lies in [-1, 1).
    const auto unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);  // [0, 1)
    return unit * 2.0f - 1.0f;
}

// Each spread() call advances the generator, so adding, dropping or reordering draws here changes
// all later particles.
void ParticleSystem::emit() {
    ++emitted_;
    const ParticleConfig& c = config_;
    Particle p{};
    p.life = c.life + c.lifeVar * spread();
    // Also guards the divisions by p.life below. The attempt still counts in emitted_ and uses up
    // its emission interval.
    if (p.life <= 0.0f) return;
    // Braces evaluate left to right, so x takes its draw before y with any compiler.
    p.pos = {c.sourceVar.x * spread(), c.sourceVar.y * spread()};
    p.origin = position();
    const float angle = (c.angle + c.angleVar * spread()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVar * spread();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    const float endSize = c.endSize == ParticleConfig::kSameAsStart
                              ? p.size
                              : std::max(0.0f, c.endSize + c.endSizeVar * spread());
    // Differences become rates per second, so update() needs just a multiplication by dt.
    p.dSize = (endSize - p.size) / p.life;

    const auto colour = [&](float base, float var) { return clamp01(base + var * spread()); };
    p.r = colour(c.startColor.r, c.startColorVar.r);
    p.g = colour(c.startColor.g, c.startColorVar.g);
    p.b = colour(c.startColor.b, c.startColorVar.b);
    p.a = colour(c.startColor.a, c.startColorVar.a);
    p.dr = (colour(c.endColor.r, c.endColorVar.r) - p.r) / p.life;
    p.dg = (colour(c.endColor.g, c.endColorVar.g) - p.g) / p.life;
    p.db = (colour(c.endColor.b, c.endColorVar.b) - p.b) / p.life;
    p.da = (colour(c.endColor.a, c.endColorVar.a) - p.a) / p.life;

    p.spin = c.startSpin + c.startSpinVar * spread();
    p.dSpin = (c.endSpin + c.endSpinVar * spread() - p.spin) / p.life;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        const double step = static_cast<double>(dt);
        const auto max = static_cast<std::size_t>(config_.maxParticles);
        // While the pool is full no emission time builds up, so freed places are not filled by a
        // burst.
        if (config_.emissionRate > 0.0f && particles_.size() < max) {
            const double interval = 1.0 / static_cast<double>(config_.emissionRate);
            emitCounter_ += step;
            // At 10 particles per second a step of 0.25 emits two and leaves 0.05 in the counter
            // for the next step.
            while (particles_.size() < max && emitCounter_ + kTimeSlack >= interval) {
                emit();
                emitCounter_ -= interval;
            }
        }
        elapsed_ += step;
        // Tested after emission, so a duration of 0 still emits during its first update.
        if (config_.duration >= 0.0f && elapsed_ + kTimeSlack >= static_cast<double>(config_.duration))
            stopSystem();
    }

    // Oldest first, kept in order so that drawing repeats exactly.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        // Particles emitted above are aged by this same step, as if born at its start.
        p.life -= dt;
        if (p.life <= 0.0f) continue;
        // Velocity changes before position: with gravity -100 and a step of 0.1 from rest,
        // velocity becomes -10 and the particle moves by -1 at once.
        p.velocity += config_.gravity * dt;
        p.pos += p.velocity * dt;
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.dSize * dt);
        p.spin += p.dSpin * dt;
        // Survivors slide down over the dead: if the first of three died, the second moves to
        // place 0 and the third to place 1. resize() then cuts the tail.
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    // Kept last: it takes this node out of the tree in the middle of its own update, and the
    // graveyard keeps the object alive until flushRemoved().
    if (isFinished() && autoRemove_) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const DrawContext& ctx) {
    if (particles_.empty()) return;
    const SpriteFrame& frame = frame_ ? *frame_ : renderer.whiteFrame();
    const Size frameSize = frame.size();
    // A particle's size is its width; the height follows the frame. A 64 by 32 frame gives 0.5, so
    // size 10 is drawn 10 by 5.
    const float aspect = frameSize.width > 0.0f ? frameSize.height / frameSize.width : 1.0f;
    const BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Alpha;

    // Free particles stay where they were born in the parent: undo the emitter's move since.
    const Affine toLocal = nodeToParent().inverse();
    const Vec2 here = position();
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        if (positionType_ == PositionType::Free && !(p.origin == here)) {
            const Vec2 moved = p.origin - here;
            // The move is a direction, not a point, so the translation of the inverse is left out.
            // An unrotated, unscaled emitter that went from x = 100 to 130 shifts the particle by
            // -30.
            centre +=
                Vec2{toLocal.a * moved.x + toLocal.c * moved.y, toLocal.b * moved.x + toLocal.d * moved.y};
        }
        const float hw = p.size * 0.5f, hh = p.size * aspect * 0.5f;
        const float rad = p.spin * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise turn in a y-up space.
        const auto corner = [&](float x, float y) {
            return ctx.world.apply({centre.x + x * cs + y * sn, centre.y - x * sn + y * cs});
        };
        const Vec2 corners[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
        const Color4 colour{toByte(p.r, ctx.color.r), toByte(p.g, ctx.color.g), toByte(p.b, ctx.color.b),
                            toByte(p.a, ctx.color.a)};
        renderer.drawQuad(frame, corners, colour, blend);
    }
}

}  // namespace pine
