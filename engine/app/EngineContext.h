#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class AudioEngine;
class Director;
class FileUtils;
class SpriteFrameCache;
class UserDefault;

/// What the game keeps for one run (a wallet node, the field's geometry, the platform's flags):
/// derive from it and reach it through EngineContext::current().state<T>().
class ContextState {
public:
    virtual ~ContextState() = default;
};

/// One run of the engine: the director (with its scheduler, actions, events and texture
/// cache), the files, the settings store, the audio engine, the sprite frames, and the state
/// the game keeps per run. The host makes one before the game starts and destroys it when the
/// game is over; a later one starts from nothing in the same process. The services'
/// getInstance() forward to the current context. Main thread only, except that the picture
/// loader's threads reach FileUtils through it.
class EngineContext {
public:
    EngineContext();
    /// Ends the game if it still runs (its scenes exit), destroys the game's state newest
    /// first and then the services, and makes the context before this one current again.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The newest context alive. A program that never makes one (a fuzz target, a tool) gets
    /// one made on first use that lives until exit.
    static EngineContext& current();

    /// The game's state of type T for this run, made on first use.
    template <class T>
    T& state() {
        static_assert(std::is_base_of_v<ContextState, T>, "per-run state derives from ContextState");
        for (auto& [kind, held] : _states) {
            if (kind == kindOf<T>()) {
                return static_cast<T&>(*held);
            }
        }
        auto made = std::make_unique<T>();
        T& result = *made;
        _states.emplace_back(kindOf<T>(), std::move(made));
        return result;
    }

private:
    friend class AudioEngine;
    friend class Director;
    friend class FileUtils;
    friend class SpriteFrameCache;
    friend class UserDefault;

    // One address per type: the field geometry is asked for many times a frame, and names
    // of types compare slower than addresses.
    template <class T>
    static const void* kindOf() {
        static const char kind = 0;
        return &kind;
    }
    void endTheGame();

    EngineContext* _previous;
    std::mutex _filesCreation;
    std::unique_ptr<FileUtils> _files;
    std::unique_ptr<Director> _director;
    std::unique_ptr<UserDefault> _store;
    std::unique_ptr<AudioEngine> _audio;
    std::unique_ptr<SpriteFrameCache> _spriteFrames;
    std::vector<std::pair<const void*, std::unique_ptr<ContextState>>> _states;

    static std::atomic<EngineContext*> _current;
};

} // namespace engine
