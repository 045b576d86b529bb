/*
 * Checks when background music and sound effects really start and stop, judged by the calls that
 * reach a recording audio backend. Each test installs a new backend, drives the sound manager's
 * static functions and then counts or inspects the recorded calls. Nothing is heard and no track
 * ends by itself, so a test has to say when the music has stopped. The manager remembers the last
 * track asked for, and most of the cases depend on that.
 */
#include <memory>

#include "MyUtils/MySoundManager.h"
#include "MyUtils/Settings.h"
#include "engine/app/AudioEngine.h"
#include "engine/backends/null/RecordingAudioBackend.h"
#include "tests/support/GameTest.h"

using engine::RecordingAudioBackend;
using Kind = RecordingAudioBackend::CallKind;

namespace {
constexpr const char* kMenuMusic = "music/Tuvike 5.mp3";
constexpr const char* kGameOver = "music/game_over_91312.mp3";
constexpr const char* kShot = "music/bubble_shot.mp3";
} // namespace

class MySoundManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before the move, which leaves the unique_ptr empty. The audio
        // engine owns the backend from then on, and this pointer only reads from it.
        _backend = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override {
        // This ends the backend's life as well, so `_backend` must not be used after this line.
        engine::AudioEngine::destroyInstance();
        GameTest::TearDown();
    }

    RecordingAudioBackend& backend() { return *_backend; }
    std::size_t callsOf(Kind kind) const {
        std::size_t n = 0;
        for (const auto& call : _backend->getCalls()) {
            n += call.kind == kind ? 1 : 0;
        }
        return n;
    }
    // Needs at least one recorded call. The tests therefore assert the count first, which ends the
    // test before an empty list is read.
    const RecordingAudioBackend::Call& lastCall() const { return _backend->getCalls().back(); }
    static bool endsWith(const std::string& path, const std::string& name) {
        // The backend is given a longer path, so only its end is compared. The length check comes
        // first because the subtraction is unsigned: 5 - 21 would wrap to a huge position and
        // compare() would throw.
        return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
    }

private:
    RecordingAudioBackend* _backend = nullptr;
};

TEST_F(MySoundManagerTest, SwitchesReadFromTheStoreWhereAbsentMeansOn) {
    // A stored value counts as on when it reads as a number other than zero, so "2" is on and
    // "off" is not. Only an absent key falls back to on.
    const struct {
        const char* stored; // nullptr: absent
        bool on;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", true}, {"off", false}};
    for (const auto& c : cases) {
        // Each case in a process of its own would be the same: the switches are read once.
        ASSERT_EXIT(
            {
                if (c.stored != nullptr) {
                    // Written before the first getter is called, since a value stored after that
                    // would no longer be noticed.
                    Settings::setString("MusicOn", c.stored);
                    Settings::setString("SoundEffectOn", c.stored);
                }
                bool right = MySoundManager::getIsMusicOn() == c.on && MySoundManager::getIsEffectOn() == c.on;
                std::exit(right ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (c.stored != nullptr ? c.stored : "absent");
    }
}

TEST_F(MySoundManagerTest, SwitchesArePersisted) {
    MySoundManager::setIsMusicOn(false);
    MySoundManager::setIsEffectOn(false);
    // Read back through the store rather than the getters, so this shows what a later start of the
    // game will find.
    EXPECT_EQ(Settings::getString("MusicOn"), "0");
    EXPECT_EQ(Settings::getString("SoundEffectOn"), "0");
    MySoundManager::setIsMusicOn(true);
    EXPECT_EQ(Settings::getString("MusicOn"), "1");
}

TEST_F(MySoundManagerTest, MenuMusicAlreadyPlayingIsNotRestarted) {
    MySoundManager::playSoundBackGround(kMenuMusic, true);
    ASSERT_EQ(callsOf(Kind::PlayMusic), 1u);
    EXPECT_TRUE(lastCall().loop);
    EXPECT_TRUE(endsWith(lastCall().path, kMenuMusic));

    // The same track is still playing, so a second request must not reach the backend and start it
    // from the beginning.
    MySoundManager::playSoundBackGround(kMenuMusic, true);
    EXPECT_EQ(callsOf(Kind::PlayMusic), 1u);
}

TEST_F(MySoundManagerTest, MenuMusicStartsAgainAfterTheGameOverTrack) {
    MySoundManager::playSoundBackGround(kMenuMusic, true);
    MySoundManager::playSoundBackGround(kGameOver, false);
    backend().setMusicPlaying(false); // the game-over track came to its end
    // The menu track was asked for before, but the game-over track has replaced it as the
    // remembered one, so this is a new start and the third play call.
    MySoundManager::playSoundBackGround(kMenuMusic, true);
    ASSERT_EQ(callsOf(Kind::PlayMusic), 3u);
    EXPECT_TRUE(endsWith(lastCall().path, kMenuMusic));
}

TEST_F(MySoundManagerTest, TheSameTrackStartsAgainOnceItHasStopped) {
    MySoundManager::playSoundBackGround(kGameOver, false);
    // Having the same name is not enough to skip the request; the track must also still be
    // playing.
    backend().setMusicPlaying(false);
    MySoundManager::playSoundBackGround(kGameOver, false);
    EXPECT_EQ(callsOf(Kind::PlayMusic), 2u);
}

TEST_F(MySoundManagerTest, WithMusicOffTheTrackIsRememberedAndPlaysLoopedWhenSwitchedOn) {
    MySoundManager::setIsMusicOn(false);
    // Switching off sends a stop even though nothing has been played yet.
    EXPECT_EQ(callsOf(Kind::StopMusic), 1u);
    MySoundManager::playSoundBackGround(kGameOver, false);
    EXPECT_EQ(callsOf(Kind::PlayMusic), 0u);

    // Switching on starts the track requested in the meantime, without another request from the
    // caller.
    MySoundManager::setIsMusicOn(true);
    ASSERT_EQ(callsOf(Kind::PlayMusic), 1u);
    EXPECT_TRUE(endsWith(lastCall().path, kGameOver));
    EXPECT_TRUE(lastCall().loop); // looped, though it was asked for once
}

TEST_F(MySoundManagerTest, SwitchingMusicOnWhenItIsOnChangesNothing) {
    MySoundManager::playSoundBackGround(kMenuMusic, true);
    // Only a real change of the switch may act. Otherwise setting it to its present value would
    // restart the music.
    MySoundManager::setIsMusicOn(true);
    EXPECT_EQ(callsOf(Kind::PlayMusic), 1u);
    EXPECT_EQ(callsOf(Kind::StopMusic), 0u);
}

TEST_F(MySoundManagerTest, EffectsPlayPlainAndStopWhenSwitchedOff) {
    MySoundManager::playSoundEffect(kShot, false);
    ASSERT_EQ(callsOf(Kind::PlayEffect), 1u);
    // Refers into the list of recorded calls, so it is read before further calls are added.
    const auto& effect = lastCall().effect;
    EXPECT_FALSE(effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.0f);
    EXPECT_FLOAT_EQ(effect.pan, 0.0f);
    EXPECT_FLOAT_EQ(effect.gain, 1.0f);

    MySoundManager::setIsEffectOn(false);
    EXPECT_EQ(callsOf(Kind::StopAllEffects), 1u);
    // With effects off the request is dropped, so the count stays at the one from before.
    MySoundManager::playSoundEffect(kShot, false);
    EXPECT_EQ(callsOf(Kind::PlayEffect), 1u);
}

TEST_F(MySoundManagerTest, StoppingPassesTheReleaseFlag) {
    // The flag tells the backend whether to release the track's data too, so it has to arrive
    // there unchanged.
    MySoundManager::stopSoundBackGround(true);
    ASSERT_EQ(callsOf(Kind::StopMusic), 1u);
    EXPECT_TRUE(lastCall().releaseData);
}
