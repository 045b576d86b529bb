#pragma once

#include "engine/app/Application.h"

namespace desktop {

/// The engine's demo: one scene that shows what the engine draws, used by --demo and as a
/// visual check of the engine on its own.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
};

} // namespace desktop
