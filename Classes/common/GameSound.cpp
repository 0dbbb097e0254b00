/*
 * Starts effects and menu music through pine::Audio according to the global switches;
 * ALL_Music_Play records that the theme was started, so repeated calls do not restart it.
 */
#include "common/GameSound.h"

#include "common/AllGlobals.h"

namespace GameSound {

pine::EffectHandle play(const std::string& name) {
    return ALL_Sound ? pine::Audio::playEffect(name) : 0;
}

pine::EffectHandle loop(const std::string& name) {
    return ALL_Sound ? pine::Audio::playEffect(name, true) : 0;
}

void startMenuMusic() {
    if (ALL_Music && !ALL_Music_Play) {
        pine::Audio::playMusic(kMenuMusic, true);
        ALL_Music_Play = true;
    }
}

void stopMenuMusic() {
    pine::Audio::stopMusic();
    ALL_Music_Play = false;
}

}  // namespace GameSound
