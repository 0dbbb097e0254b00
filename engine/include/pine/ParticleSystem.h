#pragma once
// A particle emitter node (settings: see ParticleConfig). It runs on game time through its
// per-step update, emitting `emissionRate` particles a second while active, never more than
// `maxParticles` alive. Each particle flies from the emitter (the node's origin, spread by the
// source variance) and is drawn as its texture, `size` units wide in the texture's proportions
// (a plain square without a texture), tinted by its colour, turned by its spin.
//
// Positions: in Free mode (default) a particle stays where it was born in the parent's space
// when the emitter moves, leaving a trail; in Relative mode the whole cloud moves with it.
//
// Randomness comes from the system's own generator, seeded from a per-process counter (or
// setSeed), so that runs repeat exactly. A broken or missing file is logged and gives a system
// that emits nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pine/Node.h"
#include "pine/ParticleConfig.h"
#include "pine/SpriteFrame.h"

namespace pine {

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Relative };

    explicit ParticleSystem(ParticleConfig config);
    static std::unique_ptr<ParticleSystem> fromFile(const std::string& path);

    const ParticleConfig& config() const { return config_; }

    // --- emitting ------------------------------------------------------------------------
    // Active: still emitting (until its duration is over or stopSystem).
    bool isActive() const { return active_; }
    // Stops emitting; the particles alive live out their lives.
    void stopSystem();
    // Starts again from no particles and no elapsed time.
    void resetSystem();
    // Emitting is over and the last particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    // When finished, leave the parent (and so be destroyed).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool autoRemoveOnFinish() const { return autoRemove_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Particles emitted since the start (or the last reset).
    std::uint64_t emittedCount() const { return emitted_; }
    void setSeed(std::uint64_t seed) { rng_ = seed; }

    // --- settings that the game changes after loading -------------------------------------
    void setDuration(float seconds) {
        config_.duration = seconds < 0.0f ? ParticleConfig::kForever : seconds;
    }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond < 0.0f ? 0.0f : perSecond; }
    void setStartSpin(float degrees) { config_.startSpin = degrees; }
    void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
    void setEndSpin(float degrees) { config_.endSpin = degrees; }
    void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
    void setStartSize(float units) { config_.startSize = units; }
    void setStartSizeVar(float units) { config_.startSizeVar = units; }
    // ParticleConfig::kSameAsStart keeps each particle's start size.
    void setEndSize(float units) { config_.endSize = units; }
    void setEndSizeVar(float units) { config_.endSizeVar = units; }
    void setBlendAdditive(bool additive) { config_.additive = additive; }
    bool isBlendAdditive() const { return config_.additive; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType positionType() const { return positionType_; }
    // The picture of every particle; null draws plain squares.
    void setFrame(SpriteFramePtr frame) { frame_ = std::move(frame); }
    const SpriteFramePtr& frame() const { return frame_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& ctx) override;

  private:
    struct Particle {
        Vec2 pos;     // node space, from the emitter
        Vec2 origin;  // the emitter's position in the parent when born (Free mode)
        Vec2 velocity;
        float r, g, b, a;
        float dr, dg, db, da;
        float size, dSize;
        float spin, dSpin;
        float life;  // seconds left
    };
    void emit();
    // Uniform in [-1, 1].
    float spread();

    ParticleConfig config_;
    SpriteFramePtr frame_;
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    std::uint64_t emitted_ = 0;
    std::uint64_t rng_;
};

}  // namespace pine
