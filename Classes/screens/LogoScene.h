#pragma once

#include "engine/app/EngineContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The first screen of every start: the maker's splash for two seconds while the title
/// screen's pictures load in the background. Its end counts the start and leads to the house
/// ad when one is due, else to the main menu. Main thread only.
class LogoScene : public engine::Layer {
public:
    static constexpr const char* kSplashPicture = "logo/kelvora_splash_white.png";
    static constexpr float kShowSeconds = 2.0f;

    /// An empty scene holding a new logo layer at z-order 0 and tag 0.
    static engine::Scene* createScene();
    static LogoScene* create();
    /// True once a logo has ended in this process; never cleared.
    static bool getIsLogoShowed() { return run()._logoShowed; }
    ~LogoScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    /// Counts the start, marks the logo shown and replaces this scene by the next screen.
    void logoEnd(float dt);

protected:
    LogoScene() = default;

private:
    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _logoShowed = false;
    };
    static RunState& run();
};
