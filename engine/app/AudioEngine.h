#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/app/AudioBackend.h"

namespace engine {

/// The game's audio: one background track and any number of effects. Sound names are resources
/// resolved through FileUtils; a sound that is missing or cannot be decoded is logged once by
/// name and skipped from then on. Without a backend everything is silent. Main thread only.
class AudioEngine {
public:
    /// The id playEffect returns when nothing plays.
    static constexpr int INVALID_ID = -1;

    /// The current run's instance, created silent on first use; never null.
    static AudioEngine* getInstance();
    /// Destroys the instance and its backend (tests, shutdown).
    static void destroyInstance();

    /// Hands over the backend that makes the sound; null makes the engine silent.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The current backend, owned by the engine; null when silent.
    AudioBackend* getBackend() const { return _backend.get(); }

    /// Plays resource `path` as the background track, repeating it forever when `loop`.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    /// Stops the background track; `releaseData` also frees its decoded data.
    void stopBackgroundMusic(bool releaseData = false);
    /// True while a background track plays.
    bool isBackgroundMusicPlaying() const;

    /// Plays resource `path` as an effect: `pitch` a speed factor above 0, `pan` from -1 (left)
    /// to 1 (right), `gain` from 0 to 1; values outside go to the assertion log and are brought
    /// into range. Returns the effect's id, or INVALID_ID when nothing plays.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    /// Stops every effect that plays.
    void stopAllEffects();
    /// Holds the background track and every effect where they are (the application is away),
    /// and lets them go on.
    void pauseAll();
    void resumeAll();

private:
    AudioEngine() = default;

    std::string fullPathOfPlayable(const std::string& path);
    void skipFromNowOn(const std::string& path, const std::string& why);

    std::unique_ptr<AudioBackend> _backend;
    std::unordered_set<std::string> _unplayable;
    std::unordered_set<std::string> _looksPlayable; // begins as a sound does; the backend may still refuse it
};

} // namespace engine
