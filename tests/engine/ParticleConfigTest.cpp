/*
 * Checks how emitter settings are read from a plist: a complete fixture file, the defaults for
 * missing keys, and the refusal of bad values. The fixture goes through ParticleConfig::load,
 * which looks it up under the asset root. Most other cases hand a small dictionary to fromPlist
 * through fromText. A refused input yields an empty optional and an error text that names the
 * file.
 */
#include "pine/ParticleConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "pine/Assets.h"
#include "pine/Plist.h"

using pine::ParticleConfig;

namespace {

// Wraps the keys in a plist and parses it before reading the config. The body must be well-formed,
// so that a refusal comes from fromPlist and not from the XML. The path is only a label, which the
// error text is expected to repeat.
std::optional<ParticleConfig> fromText(const std::string& dictBody, std::string* error = nullptr) {
    auto root = pine::Plist::parse("<plist><dict>" + dictBody + "</dict></plist>");
    EXPECT_TRUE(root);
    return ParticleConfig::fromPlist(*root, "fx/test.plist", error);
}

}  // namespace

TEST(ParticleConfig, ReadsTheEmitterFile) {
    pine::Assets::setRoot(TD_FIXTURES "/engine");
    std::string error;
    const auto c = ParticleConfig::load("particles/spark.plist", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->maxParticles, 50);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_FLOAT_EQ(c->emissionRate, 40.0f);
    EXPECT_FLOAT_EQ(c->life, 0.25f);
    EXPECT_FLOAT_EQ(c->lifeVar, 0.05f);
    EXPECT_FLOAT_EQ(c->angleVar, 30.0f);
    EXPECT_EQ(c->gravity, (pine::Vec2{0, -200}));
    EXPECT_EQ(c->sourceVar, (pine::Vec2{4, 2}));
    EXPECT_FLOAT_EQ(c->endSize, 2.0f);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c->startColorVar.g, 0.1f);
    EXPECT_FLOAT_EQ(c->endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(c->endSpin, 180.0f);
    EXPECT_TRUE(c->additive);
    // The texture path includes the plist's folder, so like the plist's own path it starts at the
    // asset root.
    EXPECT_EQ(c->texturePath, "particles/spark.png");
}

TEST(ParticleConfig, DefaultsFillWhatTheFileLeavesOut) {
    // No emission rate is given, so it is worked out from the pool and the life: 30 / 1.5 s = 20 a
    // second. The missing end spin takes the start value, 45.
    const auto c = fromText(
        "<key>maxParticles</key><integer>30</integer><key>particleLifespan</key><real>1.5</real>"
        "<key>rotationStart</key><real>45</real><key>blendFuncDestination</key><integer>1</integer>");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->emissionRate, 20.0f);  // keeps the pool full
    EXPECT_EQ(c->duration, ParticleConfig::kForever);
    EXPECT_EQ(c->endSize, ParticleConfig::kSameAsStart);
    EXPECT_FLOAT_EQ(c->endSpin, 45.0f);
    EXPECT_TRUE(c->additive);
    EXPECT_TRUE(c->texturePath.empty());

    const auto still =
        fromText("<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>0</real>");
    ASSERT_TRUE(still);
    // With a life of 0 the quotient 5 / 0 has no usable value, so the derived rate must be 0.
    EXPECT_EQ(still->emissionRate, 0.0f);
}

TEST(ParticleConfig, RefusesBrokenFiles) {
    // Pool size and life have no default, so leaving out either one refuses the file. The others
    // have a value of the wrong kind, a negative count, an oversized count and an emitter type
    // that is not accepted.
    const char* cases[] = {
        "<key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><integer>10</integer>",
        "<key>maxParticles</key><string>ten</string><key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><integer>-1</integer><key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><integer>100000000</integer><key>particleLifespan</key><real>1</real>",
        ("<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
         "<key>emitterType</key><integer>1</integer>"),
    };
    for (const char* body : cases) {
        std::string error;
        EXPECT_FALSE(fromText(body, &error)) << body;
        EXPECT_NE(error.find("fx/test.plist"), std::string::npos) << error;
    }
    // Counts and times name their field and range.
    const std::pair<const char*, const char*> ranged[] = {
        {"<key>maxParticles</key><integer>100000000</integer><key>particleLifespan</key><real>1</real>",
         "maxParticles 1e+08 is outside the allowed range 0..10000"},
        {"<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1e300</real>",
         "particleLifespan 1e+300 is outside the allowed range 0..3600"},
        {"<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
         "<key>emissionRate</key><real>1e30</real>",
         "emissionRate 1e+30 is outside the allowed range 0..1e+06"},
        {"<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
         "<key>duration</key><real>-5</real>",
         "duration -5 is outside the allowed range -1..86400"},
    };
    // The messages are matched as substrings, so the path may stand around them. Numbers appear in
    // short form, with 100000000 as 1e+08. The range for duration starts at -1, so -5 is refused.
    for (const auto& [body, message] : ranged) {
        std::string error;
        EXPECT_FALSE(fromText(body, &error)) << body;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // This parses as a plist, but its root is an array where a dictionary is needed. The call also
    // shows that the error pointer may be left out.
    auto array = pine::Plist::parse("<plist><array/></plist>");
    ASSERT_TRUE(array);
    EXPECT_FALSE(ParticleConfig::fromPlist(*array, "fx/a.plist"));
    pine::Assets::setRoot(TD_FIXTURES "/engine");
    std::string error;
    // A file that cannot be found is reported like a bad one, with its path in the error text.
    EXPECT_FALSE(ParticleConfig::load("particles/absent.plist", &error));
    EXPECT_NE(error.find("particles/absent.plist"), std::string::npos);
}
