#pragma once

#include "engine/app/Application.h"

namespace engine {
class Scene;
}

/// The application delegate: sets up the view and the design resolution for the device's
/// orientation, the frame rate, and runs the first scene.
class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    static engine::Scene* createFirstScene();
};
