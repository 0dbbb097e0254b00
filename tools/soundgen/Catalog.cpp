#include "Catalog.h"

#include <string>

#include "OggFile.h"
#include "Recipes.h"

namespace soundgen {

namespace {

// Wraps a one-channel recipe as a plain function returning a list of channels, so it fits the same
// table slot as stereoTheme.
template <Samples (*Recipe)()>
std::vector<Samples> mono() {
    return {Recipe()};
}

std::vector<Samples> stereoTheme() {
    Stereo s = menuTheme();
    return {std::move(s.left), std::move(s.right)};
}

}  // namespace

const std::vector<SoundSpec>& allSounds() {
    static const std::vector<SoundSpec> kSounds{
        {"Sound_BTN", SoundKind::Effect, mono<buttonClick>},
        {"Sound_HuaDong", SoundKind::Effect, mono<slideTap>},
        {"Sound_Refused", SoundKind::Effect, mono<refusedTap>},
        {"Sound_AddBattery", SoundKind::Effect, mono<turretBuilt>},
        {"Sound_LevelUp_Battery", SoundKind::Effect, mono<turretUpgraded>},
        {"Sound_SellBattery", SoundKind::Effect, mono<turretSold>},
        {"Sound_AddBullet", SoundKind::Effect, mono<shot>},
        {"Sound_FanWei", SoundKind::Effect, mono<areaBlast>},
        {"Sound_MonsterOut", SoundKind::Effect, mono<monsterOut>},
        {"Sound_HeroHit", SoundKind::Effect, mono<heroHit>},
        {"Sound_Open", SoundKind::Effect, mono<cardOpen>},
        {"Sound_MiMiWuQi_Begin", SoundKind::Effect, mono<meteorCall>},
        {"Sound_MiMiWuQi_End", SoundKind::Effect, mono<meteorImpact>},
        {"Sound_DaoJiShi", SoundKind::Jingle, mono<countdownTick>},
        {"Sound_Victory", SoundKind::Jingle, mono<victory>},
        {"Sound_Defetead", SoundKind::Jingle, mono<defeat>},
        {"Sound_DianChi_CX", SoundKind::Loop, mono<electricBeam>},
        {"Sound_ShuiGuna_CX", SoundKind::Loop, mono<waterBeam>},
        {"Sound_JingZi_CX", SoundKind::Loop, mono<lightBeam>},
        {"Music_Back", SoundKind::Music, stereoTheme},
    };
    return kSounds;
}

// The references stay valid for the whole run, since the rules are static.
const KindRules& rulesFor(SoundKind kind) {
    static const KindRules kEffect{1, 0.03, 0.6, kEffectLevel, false};
    static const KindRules kJingle{1, 0.3, 3.0, kEffectLevel, false};
    static const KindRules kLoop{1, kBeamLoopSeconds, kBeamLoopSeconds, kEffectLevel, true};
    static const KindRules kMusic{2, 60.0, 120.0, kMusicLevel, true};
    switch (kind) {
        case SoundKind::Effect:
            return kEffect;
        case SoundKind::Jingle:
            return kJingle;
        case SoundKind::Loop:
            return kLoop;
        case SoundKind::Music:
            return kMusic;
    }
    // Reached only by a value outside the four kinds, which is then treated as an effect.
    return kEffect;
}

// Every kind goes into the Music folder: Sound_BTN becomes outDir/Music/Sound_BTN.ogg.
std::filesystem::path fileFor(const std::filesystem::path& outDir, const SoundSpec& spec) {
    return outDir / "Music" / (std::string(spec.name) + ".ogg");
}

std::vector<Samples> produce(const SoundSpec& spec) {
    const KindRules& rules = rulesFor(spec.kind);
    std::vector<Samples> channels = spec.render();
    // Seamless sounds skip the fades, which would leave a dip in level at each repeat.
    if (!rules.seamless) {
        // A few milliseconds in keep the attack crisp; a little longer out hides any cut tail.
        const double out = spec.kind == SoundKind::Jingle ? 0.04 : 0.008;
        for (Samples& ch : channels) fadeEnds(ch, 0.002, out);
    }
    // These point into channels, which must not grow or shrink until master returns.
    std::vector<Samples*> refs;
    for (Samples& ch : channels) refs.push_back(&ch);
    master(refs, rules.level, rules.seamless);
    return channels;
}

void generate(const SoundSpec& spec, const std::filesystem::path& outDir) {
    const std::vector<Samples> channels = produce(spec);
    std::vector<const Samples*> refs;
    for (const Samples& ch : channels) refs.push_back(&ch);
    const float quality = spec.kind == SoundKind::Music ? 0.4f : 0.5f;
    // The mask keeps the low 31 bits, so the cast can't go negative: 0x80000001 becomes 1.
    writeOgg(fileFor(outDir, spec), refs, quality, static_cast<int>(seedOf(spec.name) & 0x7FFFFFFF));
}

}  // namespace soundgen
