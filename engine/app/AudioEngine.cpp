/*
 * Turns requests for music and effects into calls on a replaceable backend, once the file is known
 * to exist and to begin like a sound. Both kinds of request pass through fullPathOfPlayable, which
 * remembers its verdicts in two sets keyed by the path as the caller wrote it. A file the backend
 * cannot decode joins the same rejected set, so later requests for it stop early. Without a
 * backend the file checks still run, but music stays silent and effects return INVALID_ID.
 */
#include "engine/app/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/PackageFiles.h"

namespace engine {

namespace {

// NaN needs its own case because std::clamp would hand it back unchanged; infinities end at the
// nearer bound, so a gain of +infinity becomes 1.
float inRange(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

EffectSettings settingsInRange(bool loop, float pitch, float pan, float gain) {
    bool valid = pitch > 0.0f && std::isfinite(pitch) && pan >= -1.0f && pan <= 1.0f && gain >= 0.0f && gain <= 1.0f;
    ENGINE_ASSERT(valid, "effect pitch, pan or gain out of range");
    // Pitch has no upper limit to clamp to, so zero, negative, infinite and NaN values all become
    // 1, the recorded pitch.
    float safePitch = pitch > 0.0f && std::isfinite(pitch) ? pitch : 1.0f;
    return {loop, safePitch, inRange(pan, -1.0f, 1.0f, 0.0f), inRange(gain, 0.0f, 1.0f, 1.0f)};
}

// True when the file begins as an MP3, WAV or Ogg sound does. Without an audio device no
// sound is ever decoded, so this is what finds a file that is no sound at all everywhere.
bool startsLikeASound(const std::string& fullPath) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The size test also guards the direct reads of bytes[0] and bytes[1] below.
    if (!PackageFiles::current()->read(fullPath, bytes, why) || bytes.size() < 4) {
        return false;
    }
    const auto has = [&bytes](std::size_t at, std::string_view text) {
        return bytes.size() >= at + text.size() &&
               std::equal(text.begin(), text.end(), bytes.begin() + static_cast<long>(at),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    // An MP3 without an ID3 tag starts with a frame header, whose first eleven bits are set: 0xff
    // 0xfb matches since 0xfb & 0xe0 is 0xe0, while 0xff 0x1b does not.
    const bool mpegFrame = bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0;
    return has(0, "ID3") || mpegFrame || has(0, "OggS") || (has(0, "RIFF") && has(8, "WAVE"));
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    std::unique_ptr<AudioEngine>& slot = EngineContext::current()._audio;
    if (!slot) {
        slot.reset(new AudioEngine);
    }
    return slot.get();
}

// Pointers from getInstance() dangle after this; the next call to it builds a new engine.
void AudioEngine::destroyInstance() { EngineContext::current()._audio.reset(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string fullPath = fullPathOfPlayable(path);
    std::string why;
    if (!fullPath.empty() && _backend && !_backend->playMusic(fullPath, loop, why)) {
        skipFromNowOn(path, why);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (_backend) {
        _backend->stopMusic(releaseData);
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _backend && _backend->isMusicPlaying(); }

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    EffectSettings settings = settingsInRange(loop, pitch, pan, gain);
    std::string fullPath = fullPathOfPlayable(path);
    if (fullPath.empty() || !_backend) {
        return INVALID_ID;
    }
    std::string why;
    int id = _backend->playEffect(fullPath, settings, why);
    // The reason, not the id, decides: -1 with an empty reason means no channel or device was
    // free, and the path must stay playable for the next try.
    if (!why.empty()) {
        skipFromNowOn(path, why);
    }
    return id < 0 ? INVALID_ID : id;
}

void AudioEngine::stopAllEffects() {
    if (_backend) {
        _backend->stopAllEffects();
    }
}

void AudioEngine::pauseAll() {
    if (_backend) {
        _backend->pauseAll();
    }
}

void AudioEngine::resumeAll() {
    if (_backend) {
        _backend->resumeAll();
    }
}

// The absolute path of `path` when it may be played, else empty. Checked before the backend
// sees it, so that a missing file is reported the same way with every backend, and with none.
std::string AudioEngine::fullPathOfPlayable(const std::string& path) {
    if (_unplayable.count(path) != 0) {
        return {};
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        _unplayable.insert(path); // FileUtils has said why.
    } else if (!PackageFiles::current()->exists(fullPath)) {
        skipFromNowOn(path, "file not found");
        fullPath.clear();
    } else if (_looksPlayable.count(path) == 0) {
        // Reads the whole file, hence the set of paths that passed; existence is still tested on
        // every request.
        if (!startsLikeASound(fullPath)) {
            skipFromNowOn(path, "not an MP3, WAV or Ogg sound");
            fullPath.clear();
        } else {
            _looksPlayable.insert(path);
        }
    }
    return fullPath;
}

void AudioEngine::skipFromNowOn(const std::string& path, const std::string& why) {
    logMessage(LogLevel::Error, LogCategory::Audio, "cannot play sound '%s': %s; skipping it", path.c_str(),
               why.c_str());
    _unplayable.insert(path);
}

} // namespace engine
