/*
 * Exercises the audio layer without a device and on SDL's dummy driver, using tones generated in
 * memory and written to a temporary asset root. Audio and the asset root are both process-wide, so
 * the fixture shuts audio down and restores the root after each test. Tests that need real
 * playback call openDevice first and skip when it fails; the others cover name lookup, silent mode
 * and a device that cannot be opened.
 */
#include "pine/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "pine/Assets.h"

using pine::Assets;
using pine::Audio;
using pine::EffectHandle;
using pine::LogLevel;

namespace {

// A mono 16-bit PCM tone.
std::string makeWav(double seconds) {
    constexpr uint32_t kRate = 22050;
    auto samples = static_cast<uint32_t>(seconds * kRate);
    std::string wav;
    // WAV fields are little-endian, so the low byte goes first whatever the host's order: 22050 is
    // 0x5622 and is stored as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus two per
    // sample. One second is 22050 samples, which gives 44100 bytes of data and 44136 here.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second: each mono 16-bit sample takes two bytes, the frame size written next.
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000.0 * std::sin(i * 2.0 * std::numbers::pi * 440.0 / kRate))));
    return wav;
}

class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = Assets::root();
        Assets::setRoot(dir_.path());
    }
    void TearDown() override {
        // Runs while the temporary files still exist, because dir_ is destroyed only after
        // TearDown.
        Audio::shutdown();
        Assets::setRoot(previous_);
    }
    // Opens the dummy device, or skips the test where even that is not available.
    bool openDevice() {
        // The final 0 leaves a driver already set in the environment alone, so the tests can be
        // run on another one.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return Audio::init(true);
    }

    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace

TEST_F(AudioTest, Mp3NamesFallBackToOggThenWav) {
    // Lookup goes by which files exist, so one letter of content will do. The ogg wins even though
    // both.mp3 is there itself; wav.mp3 has no ogg and gets the wav; mp3.mp3 has neither and stays
    // as it is.
    for (const char* file : {"Music/both.ogg", "Music/both.wav", "Music/both.mp3", "Music/wav.wav",
                             "Music/mp3.mp3", "Sound/plain.wav", "Sound/named.mp3.ogg"})
        dir_.write(file, "x");
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Music/both.mp3", "Music/both.ogg"},
        {"Music/wav.mp3", "Music/wav.wav"},
        {"Music/mp3.mp3", "Music/mp3.mp3"},
        {"Sound/plain.wav", "Sound/plain.wav"},
        {"Sound/plain.ogg", ""},  // only .mp3 names have stand-ins
        {"Sound/named.mp3.ogg", "Sound/named.mp3.ogg"},
        {"Music/none.mp3", ""},
        {"../Music/both.mp3", ""},
    };
    LogCapture capture;
    for (const Case& c : cases) EXPECT_EQ(Audio::resolveName(c.name), c.expected) << c.name;
    // Asks a second time, so that the count below tells one warning per name from one per call.
    EXPECT_EQ(Audio::resolveName("Music/none.mp3"), "");
    EXPECT_EQ(capture.count(LogLevel::Warning, "missing sound Music/none.mp3"), 1);
}

TEST_F(AudioTest, SilentModeAcceptsEverything) {
    // False here means that no device was opened, which is what was asked for, not an error.
    EXPECT_FALSE(Audio::init(false));
    EXPECT_TRUE(Audio::isSilent());

    std::vector<EffectHandle> handles;
    // Empty, escaping and repeated names must all get a handle, each larger than the one before,
    // so callers need no special case for silence.
    for (const char* name : {"Music/Sound_BTN.mp3", "", "../x.mp3", "Music/Sound_BTN.mp3"})
        handles.push_back(Audio::playEffect(name, true));
    for (size_t i = 0; i < handles.size(); ++i) {
        EXPECT_GT(handles[i], 0);
        if (i > 0) {
            EXPECT_GT(handles[i], handles[i - 1]);
        }
        EXPECT_FALSE(Audio::isEffectPlaying(handles[i]));
    }
    // None of these handles belongs to a playing effect, and zero and negative values are not
    // valid ones; each call has to return without doing harm.
    Audio::stopEffect(handles[0]);
    Audio::stopEffect(0);
    Audio::stopEffect(-3);
    Audio::stopAllEffects();
    Audio::clearCache();

    // Music keeps its state so headless runs can check it.
    Audio::resumeMusic();
    // No music has been chosen yet, so resuming has nothing to start.
    EXPECT_FALSE(Audio::isMusicPlaying());
    Audio::playMusic("Music/Music_Back.mp3");
    EXPECT_TRUE(Audio::isMusicPlaying());
    EXPECT_EQ(Audio::currentMusic(), "Music/Music_Back.mp3");
    Audio::pauseMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    // A pause keeps the name so that resumeMusic can carry on with it; stopMusic below clears it.
    EXPECT_EQ(Audio::currentMusic(), "Music/Music_Back.mp3");
    Audio::resumeMusic();
    EXPECT_TRUE(Audio::isMusicPlaying());
    Audio::stopMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    EXPECT_EQ(Audio::currentMusic(), "");

    // Handles stay unique across a restart.
    Audio::shutdown();
    EXPECT_TRUE(Audio::isSilent());
    // Works without a new init, since shutdown leaves the layer silent. The numbering goes on from
    // the last run, so a handle kept from before cannot match a newer sound.
    EXPECT_GT(Audio::playEffect("x.wav"), handles.back());
}

TEST_F(AudioTest, EffectsStopByTheirOwnHandleOnly) {
    dir_.write("Sound/tone.wav", makeWav(1.0));
    dir_.write("Sound/blip.wav", makeWav(0.02));
    if (!openDevice()) GTEST_SKIP() << "no dummy audio device";
    ASSERT_FALSE(Audio::isSilent());

    // Only tone.wav exists, so this one also goes through the .mp3 fallback, and a and b play the
    // same file under different handles.
    EffectHandle a = Audio::playEffect("Sound/tone.mp3", true);
    EffectHandle b = Audio::playEffect("Sound/tone.wav", true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_TRUE(Audio::isEffectPlaying(a));
    Audio::stopEffect(a);
    EXPECT_FALSE(Audio::isEffectPlaying(a));
    EXPECT_TRUE(Audio::isEffectPlaying(b));
    // Stopping a handle twice must not reach b, the sound still playing.
    Audio::stopEffect(a);
    EXPECT_TRUE(Audio::isEffectPlaying(b));
    Audio::stopAllEffects();
    EXPECT_FALSE(Audio::isEffectPlaying(b));

    // A finished sound's handle must not stop the sound that took its channel next.
    EffectHandle blip = Audio::playEffect("Sound/blip.wav");
    ASSERT_GT(blip, 0);
    // Bounds the wait, so a device that never finishes the blip fails the test instead of hanging
    // it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Audio::isEffectPlaying(blip) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(Audio::isEffectPlaying(blip)) << "the dummy device does not play";
    EffectHandle next = Audio::playEffect("Sound/tone.wav", true);
    Audio::stopEffect(blip);
    EXPECT_TRUE(Audio::isEffectPlaying(next));

    // With a device open a missing file gives 0, whereas silent mode hands out a handle for any
    // name.
    EXPECT_EQ(Audio::playEffect("Sound/missing.wav"), 0);
    // Freeing the cache while a sound plays stops it rather than leaving it on freed samples.
    Audio::clearCache();
    EXPECT_FALSE(Audio::isEffectPlaying(next));
}

TEST_F(AudioTest, ManyEffectsAtOnceEachGetAChannel) {
    dir_.write("Sound/tone.wav", makeWav(1.0));
    if (!openDevice()) GTEST_SKIP() << "no dummy audio device";
    std::vector<EffectHandle> handles;
    for (int i = 0; i < 24; ++i) handles.push_back(Audio::playEffect("Sound/tone.wav", true));
    // Checked only after all 24 have started, so a sound that took an earlier one's channel would
    // show up as a handle no longer playing.
    for (EffectHandle h : handles) EXPECT_TRUE(Audio::isEffectPlaying(h)) << h;
}

TEST_F(AudioTest, MusicPlaysPausesAndStops) {
    dir_.write("Music/back.wav", makeWav(1.0));
    if (!openDevice()) GTEST_SKIP() << "no dummy audio device";
    Audio::playMusic("Music/back.mp3");
    EXPECT_TRUE(Audio::isMusicPlaying());
    // The name is the one asked for, not back.wav, the file that was found for it.
    EXPECT_EQ(Audio::currentMusic(), "Music/back.mp3");
    Audio::pauseMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    Audio::resumeMusic();
    EXPECT_TRUE(Audio::isMusicPlaying());
    Audio::stopMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());

    Audio::playMusic("Music/missing.mp3");
    EXPECT_FALSE(Audio::isMusicPlaying());
    EXPECT_EQ(Audio::currentMusic(), "");
}

TEST_F(AudioTest, NoSoundDeviceIsSaidInOneLineAndTheLibrariesSayNothing) {
    // ALSA with a card that is not there prints a screenful of its own when asked for a device.
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string keep = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "NoSuchCard", 1);
    // Captures the process's error stream itself, so text printed by C libraries is caught along
    // with the log line.
    testing::internal::CaptureStderr();
    const bool opened = Audio::init(true);
    const std::string said = testing::internal::GetCapturedStderr();
    // The environment is put back before the first ASSERT, which leaves the test at once on
    // failure and would let the missing card leak into later tests.
    unsetenv("ALSA_CARD");
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(opened);
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(said, "[warning] no sound device: the game runs silent\n");
}
