#include "battle/C_Beam_Sounds.h"

#include "battle/C_Battle_World.h"
#include "battle/C_Bullet.h"
#include "common/AllGlobals.h"
#include "common/GameSound.h"

namespace {

constexpr const char* ChiXu_Sound_Name[ChiXu_Kinds] = {
    "Music/Sound_ShuiGuna_CX.mp3",  // kind 5
    "Music/Sound_DianChi_CX.mp3",   // kind 11
    "Music/Sound_JingZi_CX.mp3",    // kind 17
};

}  // namespace

int C_Beam_Sounds::ChiXu_Index(int kind) {
    switch (kind) {
        case 5:
            return 0;
        case 11:
            return 1;
        case 17:
            return 2;
        default:
            return -1;
    }
}

void C_Beam_Sounds::ChiXu_Fire_Sound_Begin(int kind) {
    const int index = ChiXu_Index(kind);
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    ChiXu_True[at] = true;
    if (ALL_Sound && !ChiXu_Play[at]) {
        ChiXu_Sound[at] = GameSound::loop(ChiXu_Sound_Name[at]);
        ChiXu_Play[at] = true;
    }
}

void C_Beam_Sounds::ChiXu_Fire_Sound_Stop(int kind) {
    const int index = ChiXu_Index(kind);
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    pine::Audio::stopEffect(ChiXu_Sound[at]);
    ChiXu_Sound[at] = 0;
    ChiXu_Play[at] = false;
}

void C_Beam_Sounds::ChiXu_Pause() {
    for (std::size_t i = 0; i < ChiXu_Kinds; ++i) {
        if (!ChiXu_Play[i]) continue;
        pine::Audio::stopEffect(ChiXu_Sound[i]);
        ChiXu_Play[i] = false;
    }
}

void C_Beam_Sounds::ChiXu_Resume() {
    for (std::size_t i = 0; i < ChiXu_Kinds; ++i) {
        if (!ChiXu_True[i]) continue;
        ChiXu_Sound[i] = pine::Audio::playEffect(ChiXu_Sound_Name[i], true);
        ChiXu_Play[i] = true;
    }
}

void C_Beam_Sounds::Beam_Lost(const C_Bullet& beam) {
    // A kind's loop stops with the last beam of that kind, whatever other kinds still fire.
    for (const auto& bullet : World.Bullets()) {
        if (bullet.get() != &beam && bullet->Is_ChiXu && bullet->Is_Flying() &&
            bullet->Battery_ID == beam.Battery_ID)
            return;
    }
    if (ALL_Sound) ChiXu_Fire_Sound_Stop(beam.Battery_ID);
    const int index = ChiXu_Index(beam.Battery_ID);
    if (index >= 0) ChiXu_True[static_cast<std::size_t>(index)] = false;
}

void C_Beam_Sounds::Reset() {
    ChiXu_True = {};
    ChiXu_Play = {};
    ChiXu_Sound = {};
}
