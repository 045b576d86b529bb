#include "engine/backends/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/AlsaMessages.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kEffectChannels = 16;

// SDL_mixer leaves its message empty on some failures; the caller must still learn that it failed.
std::string mixerError() {
    const char* message = Mix_GetError();
    return message && *message ? message : "unknown SDL_mixer error";
}

Uint8 panVolume(float share) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(share, 0.0f, 1.0f))); }

} // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    std::string why;
    _open = openDevice(why);
    if (!_open) {
        logMessage(LogLevel::Warning, LogCategory::Audio, "no audio device (%s); the game stays silent", why.c_str());
    }
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!_open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _music.reset();
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::openDevice(std::string& why) {
    routeAlsaMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Decoders that fail to load only matter for files in their format; those report themselves.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
        why = mixerError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    return true;
}

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop, std::string& why) {
    if (!_open) {
        return true;
    }
    if (!_music || _musicPath != path) {
        std::unique_ptr<Mix_Music, MusicDeleter> music(Mix_LoadMUS(path.c_str()));
        if (!music) {
            why = mixerError();
            return false;
        }
        Mix_HaltMusic();
        _music = std::move(music);
        _musicPath = path;
    }
    if (Mix_PlayMusic(_music.get(), loop ? -1 : 1) != 0) {
        why = mixerError();
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    if (!_open) {
        return;
    }
    Mix_HaltMusic();
    if (releaseData) {
        _music.reset();
        _musicPath.clear();
    }
}

bool SdlMixerAudioBackend::isMusicPlaying() const { return _open && Mix_PlayingMusic() != 0; }

int SdlMixerAudioBackend::playEffect(const std::string& path, const EffectSettings& settings, std::string& why) {
    if (!_open) {
        return -1;
    }
    Mix_Chunk* chunk = chunkFor(path, why);
    if (!chunk) {
        return -1;
    }
    if (settings.pitch != 1.0f && !_toldPitchUnsupported) {
        logMessage(LogLevel::Warning, LogCategory::Audio, "effects cannot change pitch here; '%s' plays as recorded",
                   path.c_str());
        _toldPitchUnsupported = true;
    }
    // Pan and gain go on a free channel before it starts: set afterwards, the mixer thread
    // could play the first buffer at the wrong place and volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        logMessage(LogLevel::Debug, LogCategory::Audio, "no free channel for '%s'", path.c_str());
        return -1;
    }
    applyPanAndGain(channel, settings);
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
        logMessage(LogLevel::Debug, LogCategory::Audio, "cannot start '%s': %s", path.c_str(), mixerError().c_str());
        return -1;
    }
    return channel;
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (_open) {
        Mix_HaltChannel(-1);
    }
}

void SdlMixerAudioBackend::pauseAll() {
    if (_open) {
        Mix_PauseMusic();
        // The mixer marks a paused channel with SDL's tick count: a pause in SDL's first
        // millisecond would be a mark of 0, which reads as not paused.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        Mix_Pause(-1);
    }
}

void SdlMixerAudioBackend::resumeAll() {
    if (_open) {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path, std::string& why) {
    auto cached = _chunks.find(path);
    if (cached != _chunks.end()) {
        return cached->second.get();
    }
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        why = mixerError();
        return nullptr;
    }
    return _chunks.emplace(path, std::move(chunk)).first->second.get();
}

// Channels are reused, so every play sets both gain and pan.
void SdlMixerAudioBackend::applyPanAndGain(int channel, const EffectSettings& settings) const {
    Mix_Volume(channel, static_cast<int>(std::lround(settings.gain * MIX_MAX_VOLUME)));
    Mix_SetPanning(channel, panVolume(1.0f - settings.pan), panVolume(1.0f + settings.pan));
}

} // namespace engine
