/*
 * Checks what the audio engine passes to its backend and what it logs, with a backend that records
 * the calls it gets. The fixture writes small files that begin like sounds, gives the recorder to
 * the engine and keeps a raw pointer for reading the calls back. Tests then play, stop or hold
 * sound through the singleton and compare the recorded kinds, paths and settings, or the log
 * lines, with what they asked for. TearDown destroys the engine, so what it has already reported
 * does not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AppTest.h"
#include "engine/app/Application.h"
#include "engine/app/AudioEngine.h"
#include "engine/backends/null/RecordingAudioBackend.h"
#include "engine/testing/ExpectedAsserts.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::ExpectedAsserts;
using engine::testing::LogCapture;
using Kind = RecordingAudioBackend::CallKind;

namespace {

class AudioEngineTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* sound : {"music/Tuvike 5.mp3", "music/jing.mp3", "music/bubble_shot.mp3"}) {
            writeFile(resources() / sound, "ID3 and a sound"); // begins as an MP3 does
        }
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which empties `backend`. The engine owns the recorder from then
        // on, so the pointer is good only until the engine gets another backend or is destroyed.
        recorder = backend.get();
        audio()->setBackend(std::move(backend));
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        AppTest::TearDown();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    std::string fullPath(const std::string& name) const {
        return std::filesystem::weakly_canonical(resources() / name).string();
    }

    RecordingAudioBackend* recorder = nullptr;
};

} // namespace

TEST_F(AudioEngineTest, BackgroundTrackGoesToTheBackendWithItsFullPathAndFlags) {
    audio()->playBackgroundMusic("music/Tuvike 5.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The backend now says that the track has ended, so the answer below must come from the
    // backend and not from the earlier play call.
    recorder->setMusicPlaying(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("music/jing.mp3");
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();

    const auto& calls = recorder->getCalls();
    // Two plays and two stops. The second stop reaches the backend although no music is playing,
    // while the isBackgroundMusicPlaying() questions leave no record.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::PlayMusic);
    EXPECT_EQ(calls[0].path, fullPath("music/Tuvike 5.mp3"));
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].path, fullPath("music/jing.mp3"));
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, Kind::StopMusic);
    EXPECT_TRUE(calls[2].releaseData);
    EXPECT_FALSE(calls[3].releaseData);
}

TEST_F(AudioEngineTest, EffectsCarryTheirSettingsAndOutOfRangeOnesAreBroughtIn) {
    struct Case {
        float pitch, pan, gain;
        float expectedPitch, expectedPan, expectedGain;
        bool reportsAssertion;
    };
    // A pan of -3 is clamped to -1 and a gain of 2 to 1, while a pitch of 0 falls back to 1 and
    // NAN in all three gives 1, 0 and 1. A row with several bad values still reports one
    // assertion.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, false},  {1.5f, -0.25f, 0.5f, 1.5f, -0.25f, 0.5f, false},
        {0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, false},  {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, true},
        {1.0f, -3.0f, 2.0f, 1.0f, -1.0f, 1.0f, true}, {NAN, NAN, NAN, 1.0f, 0.0f, 1.0f, true},
    };
    int previousId = AudioEngine::INVALID_ID;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.pan) + " " + std::to_string(c.gain));
        LogCapture log;
        ExpectedAsserts asserts;
        int id = audio()->playEffect("music/bubble_shot.mp3", false, c.pitch, c.pan, c.gain);
        EXPECT_NE(id, AudioEngine::INVALID_ID);
        EXPECT_NE(id, previousId);
        previousId = id;
        const auto& effect = recorder->getCalls().back().effect;
        EXPECT_EQ(effect.pitch, c.expectedPitch);
        EXPECT_EQ(effect.pan, c.expectedPan);
        EXPECT_EQ(effect.gain, c.expectedGain);
        EXPECT_EQ(log.records().size(), c.reportsAssertion ? 1u : 0u);
        EXPECT_EQ(asserts.count("out of range"), c.reportsAssertion ? 1u : 0u);
    }
    audio()->playEffect("music/jing.mp3", true);
    audio()->stopAllEffects();
    const auto& calls = recorder->getCalls();
    EXPECT_EQ(calls[calls.size() - 2].path, fullPath("music/jing.mp3"));
    EXPECT_TRUE(calls[calls.size() - 2].loop);
    EXPECT_EQ(calls.back().kind, Kind::StopAllEffects);
}

TEST_F(AudioEngineTest, MissingOrUndecodableSoundsAreNamedOnceAndSkipped) {
    writeFile(resources() / "music" / "broken.mp3", "ID3 and nothing a decoder takes");
    // The file's head passes the engine's own check, so the backend gets it and is the one to
    // refuse, with this text as the reason in the log.
    recorder->setUndecodable(fullPath("music/broken.mp3"), "unrecognised format");
    audio()->playBackgroundMusic("music/Tuvike 5.mp3", true);

    LogCapture log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(audio()->playEffect("music/bubble_hit1.mp3"), AudioEngine::INVALID_ID);
        EXPECT_EQ(audio()->playEffect("music/broken.mp3"), AudioEngine::INVALID_ID);
        audio()->playBackgroundMusic("music/missing-track.mp3", true);
        audio()->playBackgroundMusic("../outside.mp3");
    }
    // None of the failed requests may stop the track that was already running.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // Eight requests over two rounds give four lines, because each name is reported at its first
    // failure and then passed over.
    ASSERT_EQ(log.records().size(), 4u);
    EXPECT_EQ(log.count("cannot play sound 'music/bubble_hit1.mp3': file not found"), 1u);
    EXPECT_EQ(log.count("cannot play sound 'music/broken.mp3': unrecognised format"), 1u);
    EXPECT_EQ(log.count("cannot play sound 'music/missing-track.mp3': file not found"), 1u);
    EXPECT_EQ(log.count("refusing resource '../outside.mp3'"), 1u);
    // Only the first try of the undecodable effect reached the backend.
    ASSERT_EQ(recorder->getCalls().size(), 2u);
    EXPECT_EQ(recorder->getCalls()[1].path, fullPath("music/broken.mp3"));
}

TEST_F(AudioEngineTest, WithoutABackendAllIsSilentButMissingSoundsAreStillNamed) {
    audio()->setBackend(nullptr);
    LogCapture log;
    audio()->playBackgroundMusic("music/Tuvike 5.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // A sound that is present gives INVALID_ID too when there is no backend, but without a log
    // line: the one record below belongs to the missing countdown.
    EXPECT_EQ(audio()->playEffect("music/bubble_shot.mp3"), AudioEngine::INVALID_ID);
    EXPECT_EQ(audio()->playEffect("music/countdown.mp3"), AudioEngine::INVALID_ID);
    audio()->stopBackgroundMusic(true);
    audio()->stopAllEffects();
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("'music/countdown.mp3'"), 1u);
}

// A file that is no sound at all is named with any backend and with none, since without an
// audio device nothing is ever decoded; a sound's head is enough to pass.
TEST_F(AudioEngineTest, AFileThatIsNoSoundIsNamedOnceWithOrWithoutABackend) {
    const struct {
        const char* name;
        // A string made from a plain literal ends at its first zero byte, so the wave row states
        // its length: 4 bytes of RIFF, 4 of size, 4 of WAVE and 4 of the format tag make 16.
        std::string bytes;
        bool named;
    } files[] = {
        {"music/garbage.mp3", "\x01\x02 random bytes, no header", true},
        {"music/short.mp3", "ID", true},
        {"music/empty.mp3", "", true},
        {"music/text.wav", "RIFF but not a wave", true},
        {"music/tag.mp3", "ID3 tagged", false},
        {"music/frame.mp3", "\xff\xfb\x90\x64 a frame", false},
        {"music/wave.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), false},
        {"music/vorbis.ogg", "OggS and pages", false},
    };
    for (const auto& file : files) {
        writeFile(resources() / file.name, file.bytes);
    }
    for (bool withBackend : {true, false}) {
        SCOPED_TRACE(withBackend ? "with a backend" : "without one");
        // The engine remembers which files it has named, so each round needs a new one. This also
        // ends the fixture's recorder, which must not be used from here on.
        AudioEngine::destroyInstance();
        audio()->setBackend(withBackend ? std::make_unique<RecordingAudioBackend>() : nullptr);
        LogCapture log;
        // Two uses, each as an effect and as music, ask for a file four times a round; a bad one
        // is still named once.
        for (int use = 0; use < 2; ++use) {
            for (const auto& file : files) {
                audio()->playEffect(file.name);
                audio()->playBackgroundMusic(file.name);
            }
        }
        for (const auto& file : files) {
            EXPECT_EQ(log.count(std::string("cannot play sound '") + file.name + "'"), file.named ? 1u : 0u)
                << file.name;
        }
    }
}

TEST_F(AudioEngineTest, SoundHoldsWhileTheApplicationIsAway) {
    // Records the last sound call each time the game hears of leaving or coming back.
    struct AwayApplication : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { heard.push_back(recorder->getCalls().back().kind); }
        void applicationWillEnterForeground() override { heard.push_back(recorder->getCalls().back().kind); }
        const RecordingAudioBackend* recorder = nullptr;
        std::vector<Kind> heard;
    } app;
    app.recorder = recorder;
    // Puts one call in the record, so that back() in the overrides has something to read whatever
    // the pause sends.
    audio()->playBackgroundMusic("music/Tuvike 5.mp3", true);
    app.enterBackground();
    app.enterForeground();
    // Held before the game's own background work; going on before it may start new music.
    EXPECT_EQ(app.heard, (std::vector<Kind>{Kind::PauseAll, Kind::ResumeAll}));
}
