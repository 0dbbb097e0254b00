#include "pine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

#include "QuietStderr.h"
#include "pine/Assets.h"
#include "pine/Log.h"

namespace pine {

namespace {

// Sizes the handle table and is also the number of channels asked of the mixer; the two must
// agree.
constexpr int kChannels = 32;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

// Which effect each mixer channel plays. The mixer clears a slot from its own thread when the
// channel ends, hence atomics.
std::array<std::atomic<EffectHandle>, kChannels> g_channelHandle{};

// Called on the mixer's thread, so it touches nothing but the atomic slot. 0 means no effect,
// since handles start at 1.
void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) g_channelHandle[static_cast<size_t>(channel)] = 0;
}

enum class MusicState { Stopped, Playing, Paused };

// Each opening step has its own flag, so close undoes just the steps that worked. If Mix_OpenAudio
// fails, audioSubsystem is true while device is still false.
struct State {
    bool initialised = false;
    bool device = false;
    bool audioSubsystem = false;
    bool mixInit = false;
    EffectHandle lastHandle = 0;  // never reset, so handles stay unique across init cycles
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    std::string musicName;
    MusicState musicState = MusicState::Stopped;

    void close();
    // A game that forgot shutdown still stops the mixer before its sounds are freed.
    ~State() { close(); }
};

State& state() {
    static State s;
    return s;
}

// The order matters: playback stops and the callback is removed first, then the sounds are freed
// while the mixer is still open, and the SDL subsystem goes last. A second call finds the flags
// false and closes nothing twice.
void State::close() {
    if (device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_ChannelFinished(nullptr);
    }
    chunks.clear();
    music.reset();
    musicName.clear();
    musicState = MusicState::Stopped;
    if (device) Mix_CloseAudio();
    if (mixInit) Mix_Quit();
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (auto& slot : g_channelHandle) slot = 0;
    device = mixInit = audioSubsystem = initialised = false;
}

// The cache key is the name asked for, not the file found: "hit.mp3" served by "hit.ogg" stays
// under "hit.mp3". Failures are not cached, so the next call tries again. The cache owns the
// returned chunk, which is valid until clearCache or close.
Mix_Chunk* loadChunk(const std::string& name) {
    State& s = state();
    if (auto it = s.chunks.find(name); it != s.chunks.end()) return it->second.get();
    std::string file = Audio::resolveName(name);
    if (file.empty()) return nullptr;
    auto path = Assets::resolve(file);
    if (!path) return nullptr;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(path->c_str()));
    if (!chunk) {
        logOnce(LogLevel::Warning, "sound-load:" + name,
                "cannot load sound " + file + ": " + std::string(Mix_GetError()));
        return nullptr;
    }
    return s.chunks.emplace(name, std::move(chunk)).first->second.get();
}

constexpr const char* kSilentLine = "no sound device: the game runs silent";

int channelOf(EffectHandle handle) {
    // Idle channels hold 0, so without this test handle 0 would match the first idle one.
    if (handle <= 0) return -1;
    for (int i = 0; i < kChannels; ++i)
        if (g_channelHandle[static_cast<size_t>(i)] == handle) return i;
    return -1;
}

}  // namespace

bool Audio::init(bool enableDevice) {
    State& s = state();
    if (s.initialised) return s.device;
    s.initialised = true;
    // Headless runs are silent on purpose: nothing to say.
    if (!enableDevice) return false;
    bool opened = false;
    {
        // The sound libraries under SDL (ALSA, PulseAudio) write their own complaints while a
        // device is looked for; the game says it in one line of its own instead.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            s.audioSubsystem = true;
            opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        }
    }
    if (!opened) {
        logOnce(LogLevel::Warning, "audio-silent", kSilentLine);
        s.close();
        s.initialised = true;
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser build's mixer decodes Ogg only: the game's sounds are all Ogg.
    constexpr int kWanted = MIX_INIT_OGG;
#else
    constexpr int kWanted = MIX_INIT_OGG | MIX_INIT_MP3;
#endif
    int got = Mix_Init(kWanted);
    s.mixInit = true;
    if ((got & kWanted) != kWanted)
        logOnce(LogLevel::Warning, "audio-codecs",
                "audio: some decoders missing: " + std::string(Mix_GetError()));
    s.device = true;
    for (auto& slot : g_channelHandle) slot = 0;
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(&onChannelFinished);
    return true;
}

void Audio::shutdown() {
    state().close();
}

bool Audio::isSilent() {
    return !state().device;
}

// The old music stops first, so after any failure below nothing plays and the name is empty.
void Audio::playMusic(const std::string& name, bool loop) {
    State& s = state();
    stopMusic();
    // Without a device the request is only noted, with no look at the file, so currentMusic and
    // isMusicPlaying answer as if it played. loop has no effect here: even music meant to play
    // once counts as playing until it is paused or stopped.
    if (!s.device) {
        s.musicName = name;
        s.musicState = MusicState::Playing;
        return;
    }
    std::string file = resolveName(name);
    auto path = file.empty() ? std::nullopt : Assets::resolve(file);
    if (!path) return;
    s.music.reset(Mix_LoadMUS(path->c_str()));
    if (!s.music) {
        logOnce(LogLevel::Warning, "music-load:" + name,
                "cannot load music " + file + ": " + std::string(Mix_GetError()));
        return;
    }
    // For the mixer, -1 repeats without end and 0 plays once.
    if (Mix_PlayMusic(s.music.get(), loop ? -1 : 0) != 0) {
        logOnce(LogLevel::Warning, "music-play:" + name,
                "cannot play music " + file + ": " + std::string(Mix_GetError()));
        s.music.reset();
        return;
    }
    s.musicName = name;
    s.musicState = MusicState::Playing;
}

void Audio::stopMusic() {
    State& s = state();
    if (s.device && s.music) Mix_HaltMusic();
    s.music.reset();
    s.musicName.clear();
    s.musicState = MusicState::Stopped;
}

// Acts only on music in the Playing state, so pausing twice or after a stop does nothing.
void Audio::pauseMusic() {
    State& s = state();
    if (s.musicState != MusicState::Playing) return;
    if (s.device) Mix_PauseMusic();
    s.musicState = MusicState::Paused;
}

void Audio::pauseEffects() {
    if (state().device) Mix_Pause(-1);
}

void Audio::resumeEffects() {
    if (state().device) Mix_Resume(-1);
}

void Audio::resumeMusic() {
    State& s = state();
    if (s.musicState != MusicState::Paused) return;
    if (s.device) Mix_ResumeMusic();
    s.musicState = MusicState::Playing;
}

// musicState stays Playing when music played once runs out, so with a device the mixer is asked.
// Mix_PlayingMusic also counts paused music, hence the second test.
bool Audio::isMusicPlaying() {
    State& s = state();
    if (!s.device) return s.musicState == MusicState::Playing;
    return s.music && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

std::string Audio::currentMusic() {
    State& s = state();
    // Music played once ends by itself.
    if (s.device && s.musicState == MusicState::Playing && Mix_PlayingMusic() == 0) return {};
    return s.musicName;
}

// Returns 0 when the sound cannot be started. Without a device it hands out a fresh handle without
// checking the name, and isEffectPlaying is then false for that handle.
EffectHandle Audio::playEffect(const std::string& name, bool loop) {
    State& s = state();
    if (!s.device) return ++s.lastHandle;
    Mix_Chunk* chunk = loadChunk(name);
    if (!chunk) return 0;
    // -1 asks for any free channel. With all 32 busy the call fails, and the new sound is dropped
    // rather than cutting off an old one.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        logOnce(LogLevel::Warning, "sound-channel", "cannot play sound " + name + ": " + Mix_GetError());
        return 0;
    }
    // Stored after the start: if a very short sound has already ended, the slot is stale but its
    // channel is idle, and the next sound there overwrites it.
    EffectHandle handle = ++s.lastHandle;
    g_channelHandle[static_cast<size_t>(channel)] = handle;
    return handle;
}

// A handle whose effect has ended is no longer in the table, so stopping it does nothing.
void Audio::stopEffect(EffectHandle handle) {
    if (!state().device) return;
    int channel = channelOf(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool Audio::isEffectPlaying(EffectHandle handle) {
    if (!state().device) return false;
    int channel = channelOf(handle);
    // Asking the mixer as well covers a stale slot, whose channel is idle. A paused effect still
    // counts as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void Audio::stopAllEffects() {
    if (state().device) Mix_HaltChannel(-1);
}

void Audio::clearCache() {
    // Freeing a chunk halts the channels that play it.
    state().chunks.clear();
}

// A name ending in .mp3 may be served by a sibling file: "a.mp3" tries "a.ogg", then "a.wav", then
// "a.mp3" itself. Other names are taken as they are. An empty result means there is no file to
// load.
std::string Audio::resolveName(const std::string& name) {
    if (!Assets::isSafeRelativePath(name)) {
        Assets::resolve(name);  // logs the refusal
        return {};
    }
    constexpr std::string_view kMp3 = ".mp3";
    // The strict comparison keeps a bare ".mp3" from giving an empty stem.
    if (name.size() > kMp3.size() && name.compare(name.size() - kMp3.size(), kMp3.size(), kMp3) == 0) {
        std::string stem = name.substr(0, name.size() - kMp3.size());
        for (const char* ext : {".ogg", ".wav"})
            if (Assets::exists(stem + ext)) return stem + ext;
    }
    if (Assets::exists(name)) return name;
    logOnce(LogLevel::Warning, "sound-missing:" + name, "missing sound " + name);
    return {};
}

}  // namespace pine
