#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MyUtils/MySoundManager.h"
#include "engine/app/AudioEngine.h"
#include "engine/app/FileUtils.h"
#include "engine/backends/null/RecordingAudioBackend.h"

// While it lives, every sound the game plays goes to a recording backend, with music and
// effects switched on. Sounds are named as the game names them ("music/jing.mp3").
class SoundRecorder {
public:
    using Kind = engine::RecordingAudioBackend::CallKind;

    SoundRecorder() {
        MySoundManager::setIsMusicOn(true);
        MySoundManager::setIsEffectOn(true);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        _backend = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    ~SoundRecorder() { engine::AudioEngine::destroyInstance(); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // The effects played since the last forget(), oldest first.
    std::vector<std::string> effects() const { return named(Kind::PlayEffect); }
    // The tracks started since the last forget(), oldest first, with " (loop)" after a looped one.
    std::vector<std::string> music() const { return named(Kind::PlayMusic); }
    void forget() { _seen = _backend->getCalls().size(); }

private:
    std::vector<std::string> named(Kind kind) const {
        const std::string root = engine::FileUtils::getInstance()->getResourceRoot() + "/";
        std::vector<std::string> names;
        const auto& calls = _backend->getCalls();
        for (std::size_t i = _seen; i < calls.size(); ++i) {
            if (calls[i].kind != kind) {
                continue;
            }
            std::string name = calls[i].path.rfind(root, 0) == 0 ? calls[i].path.substr(root.size()) : calls[i].path;
            names.push_back(kind == Kind::PlayMusic && calls[i].loop ? name + " (loop)" : name);
        }
        return names;
    }

    engine::RecordingAudioBackend* _backend = nullptr;
    std::size_t _seen = 0;
};
