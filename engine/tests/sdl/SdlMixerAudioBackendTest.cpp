/*
 * Plays a generated tone through the SDL_mixer backend by way of AudioEngine and compares the
 * outcome with SDL_mixer's own state, the samples written by the device and the log. Each test
 * first picks an SDL audio driver through the environment: one that discards sound, one that
 * writes it to a file, or one that does not exist. The driver has to be set before the backend
 * opens its device. The engine owns the backend and is destroyed after each test, so the next one
 * opens the mixer anew.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "../app/AppTest.h"
#include "engine/app/AudioEngine.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr std::int16_t kAmplitude = 16000;

// Writes the lowest byte first: 44100 is 0xAC44 and becomes 44 AC 00 00 in four bytes.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// A stereo 16-bit WAV of a 441 Hz square wave of kAmplitude, the same on both channels.
std::string squareWave(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::string samples;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        // 50 frames up and 50 down make a period of 100, and 44100 / 100 is 441 Hz. The cast keeps
        // the bit pattern of the negative half: -16000 becomes 0xC180.
        auto sample = static_cast<std::uint16_t>((frame / 50) % 2 == 0 ? kAmplitude : -kAmplitude);
        appendLittleEndian(samples, sample, 2);
        appendLittleEndian(samples, sample, 2);
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 of header and, for one second, 176400 of
    // samples.
    appendLittleEndian(wav, 36 + static_cast<std::uint32_t>(samples.size()), 4);
    wav += "WAVEfmt ";
    appendLittleEndian(wav, 16, 4);
    appendLittleEndian(wav, 1, 2); // PCM
    appendLittleEndian(wav, 2, 2);
    appendLittleEndian(wav, kRate, 4);
    // Bytes per second: each frame is two channels of two bytes. The next field is that frame
    // size, 4.
    appendLittleEndian(wav, kRate * 4, 4);
    appendLittleEndian(wav, 4, 2);
    appendLittleEndian(wav, 16, 2);
    wav += "data";
    appendLittleEndian(wav, static_cast<std::uint32_t>(samples.size()), 4);
    return wav + samples;
}

class SdlMixerAudioBackendTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        writeFile(resources() / "music" / "tone.wav", squareWave(1.0));
        // The file exists, so a failure to play it comes from its content and not from a missing
        // path.
        writeFile(resources() / "music" / "broken.mp3", "ID3 but nothing after it");
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        AppTest::TearDown();
    }
    // Opens the real backend on SDL's audio driver `driver` and gives it to the engine.
    static SdlMixerAudioBackend* useDriver(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        auto backend = std::make_unique<SdlMixerAudioBackend>();
        // Taken before the move; it stays valid until the engine drops the backend.
        SdlMixerAudioBackend* raw = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        return raw;
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
};

} // namespace

TEST_F(SdlMixerAudioBackendTest, MusicAndEffectsStartAndStopOnARealMixer) {
    ASSERT_FALSE(useDriver("dummy")->isSilent());
    audio()->playBackgroundMusic("music/tone.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("music/tone.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    int first = audio()->playEffect("music/tone.wav", true);
    int second = audio()->playEffect("music/tone.wav", true, 1.0f, 0.5f, 0.25f);
    ASSERT_NE(first, AudioEngine::INVALID_ID);
    ASSERT_NE(second, AudioEngine::INVALID_ID);
    EXPECT_NE(first, second);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // The effect's id is also its mixer channel. A volume of -1 asks without setting, and the gain
    // of 0.25 gives 128 / 4 = 32.
    EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME / 4);
    audio()->playBackgroundMusic("music/tone.wav", true);
    audio()->pauseAll();
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio()->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio()->stopBackgroundMusic(true);
    audio()->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    LogCapture log;
    EXPECT_EQ(audio()->playEffect("music/broken.mp3"), AudioEngine::INVALID_ID);
    // The same broken file fails as an effect and as music, yet just one log record may come of
    // it.
    audio()->playBackgroundMusic("music/broken.mp3");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("cannot play sound 'music/broken.mp3'"), 1u);
}

TEST_F(SdlMixerAudioBackendTest, PanAndGainShapeWhatReachesTheDevice) {
    const fs::path output = FileUtils::getInstance()->getWritablePath() + "device.raw";
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_FALSE(useDriver("disk")->isSilent());

    LogCapture log;
    // Pitch 1.5, fully left, half gain. The mixer cannot change the pitch, so that is logged while
    // the effect plays on.
    ASSERT_NE(audio()->playEffect("music/tone.wav", true, 1.5f, -1.0f, 0.5f), AudioEngine::INVALID_ID);
    // The device has been writing silence since it opened, as fast as it can with no delay: on
    // a loaded machine that can be seconds of it. Only what it wrote once the looping effect
    // had started is looked at.
    std::error_code error;
    // Rounded down to a whole 4-byte frame; starting inside one would mix up the channels or the
    // two bytes of a sample.
    const std::uintmax_t started = fs::file_size(output, error) / 4 * 4;
    // Half a second of 16-bit stereo: 88200 bytes.
    const std::uintmax_t enough = kRate * 4 / 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::file_size(output, error) < started + enough && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Closes the device, so the file no longer grows when it is read.
    AudioEngine::destroyInstance();

    const std::string bytes = readFile(output).substr(started);
    ASSERT_GE(bytes.size(), enough);
    int loudestLeft = 0;
    int loudestRight = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        auto sample = [&](std::size_t offset) {
            // Low byte first: 40 1F is 0x1F40, or 8000, which is half of kAmplitude. The cast
            // brings back the sign, and abs lets both halves of the wave count.
            return std::abs(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                                      static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
        };
        loudestLeft = std::max(loudestLeft, sample(at));
        loudestRight = std::max(loudestRight, sample(at + 2));
    }
    EXPECT_NEAR(loudestLeft, 0.5 * kAmplitude, 0.05 * kAmplitude);
    EXPECT_EQ(loudestRight, 0);
    EXPECT_EQ(log.count("cannot change pitch"), 1u);
}

TEST_F(SdlMixerAudioBackendTest, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    LogCapture log;
    ASSERT_TRUE(useDriver("no-such-driver")->isSilent());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("no audio device"), 1u);

    audio()->playBackgroundMusic("music/tone.wav", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->playEffect("music/tone.wav"), AudioEngine::INVALID_ID);
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic(true);
    // Calls on a silent backend do nothing and add no line to the one from opening.
    EXPECT_EQ(log.records().size(), 1u);
}
