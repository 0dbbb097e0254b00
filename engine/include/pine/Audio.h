#pragma once
// Music and sound effects through SDL_mixer. Names are asset paths; a name ending ".mp3" is
// played from whichever of .ogg, .wav or .mp3 the game ships under that stem. With no audio
// device (or in headless mode) every call is accepted and nothing sounds.

#include <string>

namespace pine {

using EffectHandle = int;  // 0 = none

class Audio {
  public:
    // Opens the device; false (logged) leaves audio silent.
    static bool init(bool enableDevice);
    static void shutdown();
    static bool isSilent();

    static void playMusic(const std::string& name, bool loop = true);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static bool isMusicPlaying();

    // Plays once, or looping until stopEffect. Returns a handle to stop it by.
    static EffectHandle playEffect(const std::string& name, bool loop = false);
    static void stopEffect(EffectHandle handle);
    static void stopAllEffects();
    // Frees cached sounds.
    static void clearCache();
    // The asset path actually used for `name`, or empty when none exists.
    static std::string resolveName(const std::string& name);
};

}  // namespace pine
