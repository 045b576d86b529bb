#pragma once

#include <chrono>
#include <thread>

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"

// Steps frames, giving the decoders time between them, until every picture asked for in the
// background has reached the texture cache (at most about three seconds of waiting).
inline void deliverPendingLoads(engine::testing::Harness& harness) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (int frame = 0; frame < 600 && textures->getPendingLoadCount() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        harness.step();
    }
}
