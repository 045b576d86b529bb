#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/app/AudioBackend.h"

namespace engine {

/// Plays sound through SDL_mixer at 44100 Hz stereo: the background track streamed as music,
/// effects decoded once into a cache and mixed on 16 channels, pan and gain applied per
/// channel. SDL_mixer cannot change pitch, so effects play at their recorded pitch and the
/// first other request logs that once. When no audio device opens, one line is logged and
/// the backend stays silent. Main thread only.
class SdlMixerAudioBackend : public AudioBackend {
public:
    /// Opens the default audio device (SDL_AUDIODRIVER chooses the driver); see isSilent().
    SdlMixerAudioBackend();
    /// Stops all sound, frees what was decoded and closes the device.
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    /// True when no device could be opened and nothing will be heard.
    bool isSilent() const { return !_open; }

    bool playMusic(const std::string& path, bool loop, std::string& why) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override;
    int playEffect(const std::string& path, const EffectSettings& settings, std::string& why) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };

    bool openDevice(std::string& why);
    Mix_Chunk* chunkFor(const std::string& path, std::string& why);
    void applyPanAndGain(int channel, const EffectSettings& settings) const;

    bool _open = false;
    bool _toldPitchUnsupported = false;
    std::string _musicPath;
    std::unique_ptr<Mix_Music, MusicDeleter> _music;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _chunks;
};

} // namespace engine
