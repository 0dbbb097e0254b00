#pragma once
// Sound effects obey the player's sound switch; the menu music obeys the music switch.

#include <string>

#include "pine/Audio.h"

namespace GameSound {
inline constexpr const char* kButton = "Music/Sound_BTN.mp3";
inline constexpr const char* kSlide = "Music/Sound_HuaDong.mp3";
// A tap that does nothing: a locked card or kind, too little gold.
inline constexpr const char* kRefused = "Music/Sound_Refused.mp3";
inline constexpr const char* kMenuMusic = "Music/Music_Back.mp3";

// Plays once when sound is on; returns the handle (0 when silent by choice).
pine::EffectHandle play(const std::string& name);
// Loops when sound is on, for beams and the like.
pine::EffectHandle loop(const std::string& name);
// The menu screens' music rule: start the theme unless it already plays or music is off.
void startMenuMusic();
// Battles have no background music.
void stopMenuMusic();
}  // namespace GameSound
