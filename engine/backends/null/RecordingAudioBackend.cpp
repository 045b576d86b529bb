/*
 * Logs audio calls in order and answers them from state that a test can set. Each call is recorded
 * before its outcome is decided, so failed plays appear in the log too.
 */
#include "engine/backends/null/RecordingAudioBackend.h"

namespace engine {

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop, std::string& why) {
    // The values follow the field order of Call: `loop` comes before `releaseData`, and swapping
    // the two would still compile.
    _calls.push_back({CallKind::PlayMusic, path, loop, false, {}});
    if (!decodes(path, why)) {
        // A failed play leaves _musicPlaying as it was.
        return false;
    }
    _musicPlaying = true;
    return true;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    _calls.push_back({CallKind::StopMusic, "", false, releaseData, {}});
    _musicPlaying = false;
}

int RecordingAudioBackend::playEffect(const std::string& path, const EffectSettings& settings, std::string& why) {
    _calls.push_back({CallKind::PlayEffect, path, settings.loop, false, settings});
    // A failure uses up no id: success, failure, success give 0, -1, 1.
    return decodes(path, why) ? _nextEffectId++ : -1;
}

void RecordingAudioBackend::stopAllEffects() { _calls.push_back({CallKind::StopAllEffects, "", false, false, {}}); }
void RecordingAudioBackend::pauseAll() { _calls.push_back({CallKind::PauseAll, "", false, false, {}}); }
void RecordingAudioBackend::resumeAll() { _calls.push_back({CallKind::ResumeAll, "", false, false, {}}); }

bool RecordingAudioBackend::decodes(const std::string& path, std::string& why) const {
    auto undecodable = _undecodable.find(path);
    if (undecodable == _undecodable.end()) {
        return true;
    }
    // `why` is written only on failure.
    why = undecodable->second;
    return false;
}

} // namespace engine
