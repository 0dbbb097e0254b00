#include "pine/Audio.h"

namespace pine {
namespace {
int gNextHandle = 1;
}
bool Audio::init(bool) {
    return false;
}
void Audio::shutdown() {}
bool Audio::isSilent() {
    return true;
}
void Audio::playMusic(const std::string&, bool) {}
void Audio::stopMusic() {}
void Audio::pauseMusic() {}
void Audio::resumeMusic() {}
bool Audio::isMusicPlaying() {
    return false;
}
EffectHandle Audio::playEffect(const std::string&, bool) {
    return gNextHandle++;
}
void Audio::stopEffect(EffectHandle) {}
void Audio::stopAllEffects() {}
void Audio::clearCache() {}
std::string Audio::resolveName(const std::string& name) {
    return name;
}
}  // namespace pine
