/*
 * Tests particle emission, lifetime and drawing. Counting tests call update directly, tests of
 * removal put the system on the Stage and step it, and drawing tests read pixels from an
 * OffscreenTarget. Time advances in steps of 1/60 s, so the expected counts follow from rate, life
 * and pool size. Systems that may delete themselves are watched through a Handle, which turns
 * false once the node is gone.
 */
#include "pine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "LogCapture.h"
#include "OffscreenTarget.h"
#include "pine/Assets.h"
#include "pine/Scene.h"
#include "pine/Stage.h"

using namespace pine;

namespace {

// Sets only the pool, rate, life and size and leaves the rest at its defaults, so a test adds just
// what it looks at. A rate of 0 means no emission here: max / life is filled in when a config is
// read from a plist, not by the system.
ParticleConfig still(int max, float rate, float life) {
    ParticleConfig c;
    c.maxParticles = max;
    c.emissionRate = rate;
    c.life = life;
    c.startSize = 10.0f;
    return c;
}

// Updates the system without a Stage, so it need not be in a scene and nothing removes it.
void run(ParticleSystem& s, int steps) {
    for (int i = 0; i < steps; ++i) s.update(kStepSecondsF);
}

// Gives a test a running, empty scene. The Stage owns that scene, so root is valid only until the
// reset in TearDown.
struct ParticleStage : ::testing::Test {
    void SetUp() override {
        Assets::setRoot(TD_FIXTURES "/engine");
        Stage::shared().reset();
        auto scene = std::make_unique<Scene>();
        root = scene.get();
        Stage::shared().runWithScene(std::move(scene));
    }
    void TearDown() override { Stage::shared().reset(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) Stage::shared().step();
    }
    Node* root = nullptr;
};

}  // namespace

TEST(ParticleSystem, EmitsAtItsRateOnGameTime) {
    struct Case {
        const char* what;
        ParticleConfig config;
        int steps;
        std::uint64_t emitted;
        std::size_t alive;
    };
    ParticleConfig filling = still(30, 0.0f, 1.5f);
    filling.emissionRate = 20.0f;  // what a file without a rate gets: max / life
    // At 40 a second, 60 steps emit 40 particles and 15 steps emit 10. A life of 0.26 s is 15.6
    // steps, so at one birth a step 15 are alive. With a pool of five, a slot is reused every 15
    // steps: 120 / 15 * 5 = 40 births. The filling case emits 20 * 1.5 = 30 in 90 steps.
    const Case cases[] = {
        {"one second at 40 a second", still(100, 40.0f, 10.0f), 60, 40, 40},
        {"a quarter second", still(100, 40.0f, 10.0f), 15, 10, 10},
        {"the pool caps it", still(10, 40.0f, 10.0f), 60, 10, 10},
        {"short lives make room", still(100, 60.0f, 0.26f), 120, 120, 15},
        {"a full pool refills as they die", still(5, 60.0f, 0.26f), 120, 40, 5},
        {"max over life", filling, 90, 30, 30},
        {"rate zero", still(10, 0.0f, 1.0f), 60, 0, 0},
    };
    for (const auto& c : cases) {
        ParticleSystem s(c.config);
        run(s, c.steps);
        EXPECT_EQ(s.emittedCount(), c.emitted) << c.what;
        EXPECT_EQ(s.particleCount(), c.alive) << c.what;
        // These configs set no duration, so the emitter stays active even when its pool is full or
        // its rate is 0.
        EXPECT_TRUE(s.isActive()) << c.what;
    }
}

TEST_F(ParticleStage, FinishesAfterItsDurationAndRemovesItself) {
    for (const bool autoRemove : {true, false}) {
        ParticleConfig c = still(100, 40.0f, 0.3f);
        c.duration = 0.5f;
        auto system = std::make_unique<ParticleSystem>(c);
        system->setAutoRemoveOnFinish(autoRemove);
        // The handle is taken from the node after the scene has taken ownership, and it does not
        // keep the system alive.
        Handle<ParticleSystem> h(root->add(std::move(system))->handle());

        steps(30);
        ASSERT_TRUE(h);
        EXPECT_FALSE(h->isActive());
        EXPECT_EQ(h->emittedCount(), 20u);
        EXPECT_GT(h->particleCount(), 0u);
        // Finished means that emission has ended and no particle is left. At step 30 only the
        // first holds: 0.5 s * 40 = 20 were emitted and the latest still fly.
        EXPECT_FALSE(h->isFinished());
        steps(10);  // 0.67 s: the last ones, born at 0.5 s, still fly
        ASSERT_TRUE(h);
        EXPECT_GT(h->particleCount(), 0u);
        // The last particles are born at about 0.5 s and live 0.3 s, so they are gone by 0.8 s,
        // before step 50.
        steps(10);  // 0.83 s
        if (autoRemove) {
            EXPECT_FALSE(h) << "removed and destroyed once the last particle died";
        } else {
            ASSERT_TRUE(h);
            EXPECT_TRUE(h->isFinished());
            EXPECT_EQ(h->emittedCount(), 20u);
        }
    }
}

TEST_F(ParticleStage, ABrokenFileEmitsNothingAndIsLogged) {
    // fromFile returns a system even when the file cannot be used. It is inactive from the start
    // and has no particles, so with auto-remove on a single step destroys it.
    for (const char* file : {"particles/broken.plist", "particles/absent.plist"}) {
        LogCapture log;
        auto system = ParticleSystem::fromFile(file);
        EXPECT_TRUE(log.has(LogLevel::Warning, file)) << file;
        system->setAutoRemoveOnFinish(true);
        Handle<ParticleSystem> h(root->add(std::move(system))->handle());
        ASSERT_TRUE(h);
        EXPECT_FALSE(h->isActive());
        steps(1);
        EXPECT_FALSE(h) << file;
    }
    auto kept = ParticleSystem::fromFile("particles/broken.plist");
    run(*kept, 60);
    EXPECT_EQ(kept->emittedCount(), 0u);
}

TEST_F(ParticleStage, TheRealFileRunsAndAutoRemoves) {
    // The target gives the texture cache a renderer before the system is loaded, so the sprite can
    // become a texture.
    OffscreenTarget target(8, 8);
    auto system = ParticleSystem::fromFile("particles/spark.plist");
    ASSERT_TRUE(system->frame() && system->frame()->texture);
    EXPECT_EQ(system->frame()->texture->name(), "particles/spark.png");
    system->setAutoRemoveOnFinish(true);
    system->setEndSpin(100.0f);
    EXPECT_EQ(system->config().endSpin, 100.0f);
    Handle<ParticleSystem> h(root->add(std::move(system))->handle());
    steps(30);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->emittedCount(), 20u);  // 40 a second for half a second
    // The longest life is 0.3 s, so the last particle dies by about 0.8 s, well before step 60 at
    // 1 s.
    steps(30);                          // lives of 0.25 +- 0.05 s
    EXPECT_FALSE(h);
}

namespace {

// Draws a node straight into a 40 by 40 target, without a scene. The background is opaque blue, so
// an untouched pixel reads 0,0,255 and added red shows as 255,0,255.
struct ParticleDrawing : ::testing::Test {
    void render(Node& n) {
        target.renderer().beginFrame({0, 0, 255, 255});
        n.visit(target.renderer(), DrawContext{});
        target.renderer().endFrame();
    }
    std::string colourAt(int x, int y) {
        const SDL_Color c = target.pixel(x, y);
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    OffscreenTarget target{40, 40};
};

// One particle that is emitted in the first step, since 60 a second is one a step, and then
// outlives the test. Equal start and end colours keep it from fading.
ParticleConfig red() {
    ParticleConfig c = still(1, 60.0f, 10.0f);
    c.startColor = c.endColor = {1.0f, 0.0f, 0.0f, 1.0f};
    return c;
}

}  // namespace

TEST_F(ParticleDrawing, TintedSquaresInEitherBlend) {
    for (const bool additive : {false, true}) {
        ParticleSystem s(red());
        s.setBlendAdditive(additive);
        s.setPosition(20, 20);
        run(s, 1);
        ASSERT_EQ(s.particleCount(), 1u);
        render(s);
        EXPECT_EQ(target.renderer().quadsThisFrame(), 1);
        EXPECT_EQ(colourAt(20, 20), additive ? "255,0,255" : "255,0,0");
        EXPECT_EQ(colourAt(24, 16), additive ? "255,0,255" : "255,0,0");  // size 10: 15..25
        EXPECT_EQ(colourAt(27, 20), "0,0,255");
    }
}

TEST_F(ParticleDrawing, FreeParticlesStayBehindWhenTheEmitterMoves) {
    for (const auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        Node parent;
        auto* s = parent.add(std::make_unique<ParticleSystem>(red()));
        s->setPositionType(type);
        s->setPosition(10, 20);
        s->setScale(0.5f);  // sizes scale, the trail stays put
        // The particle has to be born before the emitter moves, or both position types would look
        // the same.
        run(*s, 1);
        s->setPosition(30, 20);
        render(parent);
        const bool free = type == ParticleSystem::PositionType::Free;
        EXPECT_EQ(colourAt(10, 20), free ? "255,0,0" : "0,0,255");
        EXPECT_EQ(colourAt(30, 20), free ? "0,0,255" : "255,0,0");
        // The probe is 3 units from the centre: inside a square of size 10, outside one scaled to
        // size 5.
        EXPECT_EQ(colourAt(free ? 13 : 33, 20), "0,0,255");  // half size: 2.5 units each side
    }
}

TEST_F(ParticleDrawing, SameSeedSameCloud) {
    ParticleConfig c = still(50, 120.0f, 2.0f);
    c.speed = 10.0f;
    c.speedVar = 10.0f;
    c.angleVar = 180.0f;
    c.startSize = 2.0f;
    // Builds a fresh system for a seed, runs half a second and returns the surface's bytes. The
    // seed is set before the first update, because particles are born from then on.
    const auto picture = [&](std::uint64_t seed) {
        ParticleSystem s(c);
        s.setSeed(seed);
        s.setPosition(20, 20);
        run(s, 30);
        render(s);
        const SDL_Surface* surface = target.surface();
        const auto* bytes = static_cast<const char*>(surface->pixels);
        return std::string(bytes, bytes + surface->pitch * surface->h);
    };
    const std::string a = picture(7);
    EXPECT_EQ(a, picture(7));
    EXPECT_NE(a, picture(8));
}
