#pragma once

#include <string>

#include "engine/app/EngineContext.h"

/// The game's only door to the audio engine: the music and effects switches, kept in the
/// settings, and the background music of the current screen, which is not restarted when it
/// already plays and comes back when music is switched on again. Main thread only.
class MySoundManager {
public:
    static bool getIsMusicOn();
    static bool getIsEffectOn();
    static void setIsMusicOn(bool on);
    /// Switching effects off also silences those already playing.
    static void setIsEffectOn(bool on);

    /// Requests `path` as the current screen's music.
    static void playSoundBackGround(const char* path, bool loop);
    /// (Re)starts the remembered music, looped.
    static void playSoundBackGround();
    static void stopSoundBackGround(bool releaseData);
    static void playSoundEffect(const char* path, bool loop);

private:
    static void lazyInit();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _lazyInit = false;
    };
    static RunState& run();
    static std::string curBGSound;
    static bool isMusicOn;
    static bool isEffectOn;
};
