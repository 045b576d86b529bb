/*
 * Gates playback behind two stored switches and remembers the track last requested. Switches and
 * track are statics, whereas the flag saying they are loaded lives in the engine context, so a new
 * context makes lazyInit load them again. Methods that use a switch or the track call lazyInit
 * first; a plain stop goes straight to the engine.
 */
#include "MyUtils/MySoundManager.h"

#include <cstdlib>

#include "MyUtils/Settings.h"
#include "engine/app/AudioEngine.h"

MySoundManager::RunState& MySoundManager::run() { return engine::EngineContext::current().state<RunState>(); }
std::string MySoundManager::curBGSound;
bool MySoundManager::isMusicOn = true;
bool MySoundManager::isEffectOn = true;

namespace {
// An absent switch means on.
bool storedSwitch(const char* key) {
    std::string text = Settings::getString(key);
    // "0" means off, and so does text without a leading number, for which atoi gives 0.
    return text.empty() || std::atoi(text.c_str()) != 0;
}

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
} // namespace

void MySoundManager::lazyInit() {
    if (run()._lazyInit) {
        return;
    }
    run()._lazyInit = true;
    // The static may still hold the track of an earlier context.
    curBGSound.clear();
    isMusicOn = storedSwitch("MusicOn");
    isEffectOn = storedSwitch("SoundEffectOn");
}

bool MySoundManager::getIsMusicOn() {
    lazyInit();
    return isMusicOn;
}

bool MySoundManager::getIsEffectOn() {
    lazyInit();
    return isEffectOn;
}

void MySoundManager::setIsMusicOn(bool on) {
    lazyInit();
    // Taken before the overwrite: switching on what is already on must not restart the track.
    const bool wasOn = isMusicOn;
    isMusicOn = on;
    Settings::setInteger("MusicOn", on ? 1 : 0);
    if (!on) {
        // curBGSound keeps its value, so switching on again finds the track to play.
        stopSoundBackGround(false);
    } else if (!wasOn) {
        playSoundBackGround();
    }
}

void MySoundManager::setIsEffectOn(bool on) {
    lazyInit();
    isEffectOn = on;
    Settings::setInteger("SoundEffectOn", on ? 1 : 0);
    if (!on) {
        audio()->stopAllEffects();
    }
}

void MySoundManager::playSoundBackGround(const char* path, bool loop) {
    lazyInit();
    const bool firstRequest = curBGSound.empty();
    if (!isMusicOn) {
        curBGSound = path; // switching music on plays it
        return;
    }
    // The same track, once stopped, fails this test and is started again below.
    if (!firstRequest && curBGSound == path && audio()->isBackgroundMusicPlaying()) {
        return; // keeps playing from where it is
    }
    curBGSound = path;
    audio()->playBackgroundMusic(curBGSound, loop);
}

void MySoundManager::playSoundBackGround() {
    lazyInit();
    if (isMusicOn && !curBGSound.empty()) {
        audio()->playBackgroundMusic(curBGSound, true);
    }
}

void MySoundManager::stopSoundBackGround(bool releaseData) { audio()->stopBackgroundMusic(releaseData); }

void MySoundManager::playSoundEffect(const char* path, bool loop) {
    lazyInit();
    if (isEffectOn) {
        audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    }
}
