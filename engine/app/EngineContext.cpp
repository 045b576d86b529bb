#include "engine/app/EngineContext.h"

#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

std::atomic<EngineContext*> EngineContext::_current{nullptr};

EngineContext::EngineContext() : _previous(_current.load()) { _current = this; }

EngineContext::~EngineContext() {
    endTheGame();
    // Newest first: a later state may hold on to an earlier one's nodes.
    while (!_states.empty()) {
        // Out of the list first: a state that goes may still make another one.
        std::unique_ptr<ContextState> last = std::move(_states.back().second);
        _states.pop_back();
        last.reset();
    }
    AutoreleasePool::getInstance().clear();
    _store.reset(); // flushes what is still pending
    _audio.reset();
    _spriteFrames.reset();
    // The texture cache's loaders still resolve paths through the files while they stop.
    _director.reset();
    _files.reset();
    _current = _previous;
}

EngineContext& EngineContext::current() {
    EngineContext* context = _current.load();
    if (context == nullptr) {
        // Lives until exit: nodes still alive then call back into its director.
        static EngineContext* untilExit = new EngineContext;
        context = untilExit;
    }
    return *context;
}

void EngineContext::endTheGame() {
    if (_director && !_director->hasEnded()) {
        _director->end();
        _director->mainLoop(0);
    }
}

} // namespace engine
