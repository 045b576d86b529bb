#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/AudioBackend.h"

namespace engine {

/// An audio backend that plays nothing and remembers every call, for tests. It believes a
/// background track plays from playMusic until stopMusic, unless told otherwise.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class CallKind { PlayMusic, StopMusic, PlayEffect, StopAllEffects, PauseAll, ResumeAll };
    /// One call as the backend received it; fields that the call has no use for keep defaults.
    struct Call {
        CallKind kind;
        std::string path;
        bool loop = false;
        bool releaseData = false;
        EffectSettings effect;
    };

    /// Every call so far, oldest first.
    const std::vector<Call>& getCalls() const { return _calls; }
    /// Sets what isMusicPlaying answers, as when a track played once has come to its end.
    void setMusicPlaying(bool playing) { _musicPlaying = playing; }
    /// Makes every later play of the absolute `path` fail as an undecodable file, with `why`.
    void setUndecodable(const std::string& path, const std::string& why) { _undecodable[path] = why; }

    bool playMusic(const std::string& path, bool loop, std::string& why) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override { return _musicPlaying; }
    int playEffect(const std::string& path, const EffectSettings& settings, std::string& why) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    bool decodes(const std::string& path, std::string& why) const;

    std::vector<Call> _calls;
    std::unordered_map<std::string, std::string> _undecodable;
    bool _musicPlaying = false;
    int _nextEffectId = 0;
};

} // namespace engine
