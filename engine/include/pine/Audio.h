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
    // True while music sounds (false when paused or stopped). In silent mode it tells what would
    // be sounding, so headless runs can check the music rules.
    static bool isMusicPlaying();
    // The name passed to the last playMusic, while it plays or is paused; empty when stopped.
    static std::string currentMusic();

    // Plays once, or looping until stopEffect. Returns a handle to stop it by; 0 when a sound
    // could not be started (missing file, no free channel). Silent mode hands out handles too.
    static EffectHandle playEffect(const std::string& name, bool loop = false);
    // Stops the effect if it is still the one on its channel; a finished handle does nothing.
    static void stopEffect(EffectHandle handle);
    // False in silent mode.
    static bool isEffectPlaying(EffectHandle handle);
    static void stopAllEffects();
    // Holds every sounding effect where it is, and lets them go on.
    static void pauseEffects();
    static void resumeEffects();
    // Frees cached sounds.
    static void clearCache();
    // The asset path actually used for `name`, or empty when none exists.
    static std::string resolveName(const std::string& name);
};

}  // namespace pine
