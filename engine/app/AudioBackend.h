#pragma once

#include <string>

namespace engine {

/// How one sound effect is to be played.
struct EffectSettings {
    bool loop = false;
    /// Playback speed factor, above 0; 1 is the recorded pitch.
    float pitch = 1.0f;
    /// -1 full left, 0 centre, 1 full right.
    float pan = 0.0f;
    /// Volume from 0 (silent) to 1 (as recorded).
    float gain = 1.0f;
};

/// What actually makes the sound behind AudioEngine: SDL_mixer on the desktop, a recorder in
/// tests. Paths arrive absolute and pointing at existing files. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `path` as the one background track in place of any other, repeating forever when
    /// `loop`. False, with `why` set, when the file cannot be decoded; the old track then goes on.
    virtual bool playMusic(const std::string& path, bool loop, std::string& why) = 0;
    /// Stops the background track; `releaseData` also frees its decoded data.
    virtual void stopMusic(bool releaseData) = 0;
    /// True while a background track plays.
    virtual bool isMusicPlaying() const = 0;
    /// Starts an effect and returns its id (0 or more). Returns -1 with `why` set when the file
    /// cannot be decoded, and -1 with `why` empty when it was decoded but nothing plays (no
    /// device, every channel busy).
    virtual int playEffect(const std::string& path, const EffectSettings& settings, std::string& why) = 0;
    /// Stops every effect that plays.
    virtual void stopAllEffects() = 0;
    /// Holds the background track and every effect where they are, until resumeAll.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

} // namespace engine
