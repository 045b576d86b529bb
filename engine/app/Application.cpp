#include "engine/app/Application.h"

#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() {
    ENGINE_ASSERT(current == nullptr, "only one application delegate may exist");
    current = this;
}

Application::~Application() {
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::getInstance() { return current; }

bool Application::launch() {
    // What a host reported before the launch (a TV flag, say) is known to the launch.
    Director::getInstance()->getScheduler()->runMainThreadTasks();
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::frame(float dt) { Director::getInstance()->mainLoop(dt); }
// Nothing plays while the application is away (minimised, behind another app).
void Application::enterBackground() {
    AudioEngine::getInstance()->pauseAll();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    AudioEngine::getInstance()->resumeAll();
    applicationWillEnterForeground();
}

void Application::receiveMemoryWarning() {
    logMessage(LogLevel::Info, LogCategory::Engine, "low on memory: unused textures go");
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

} // namespace engine
