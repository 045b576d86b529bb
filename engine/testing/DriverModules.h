#pragma once

// Every GL context now keeps the driver loaded itself; tests written before that still name
// the call here.
#include "engine/backends/sdl/DriverModules.h"

namespace engine::testing {
using engine::keepGraphicsDriverLoaded;
} // namespace engine::testing
