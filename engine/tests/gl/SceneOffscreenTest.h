#pragma once

#include <optional>

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/tests/gl/OffscreenTest.h"

namespace engine::testing {

/// The real director drawing through the offscreen GL renderer onto the fixture's frame with
/// a design area of the same size, so points are pixels.
class SceneOffscreenTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        _harness.emplace(_frame, _frame, ResolutionPolicy::FIXED_WIDTH);
        _harness->useRenderer(&renderer());
    }
    void TearDown() override {
        _harness.reset(); // lets go of the renderer before it goes
        OffscreenTest::TearDown();
    }

    /// Runs `scene` for one frame over `background` and returns what was drawn.
    Image drawScene(Scene* scene, Color4F background) {
        renderer().setClearColor(background);
        _harness->runScene(scene);
        return renderer().readFrame();
    }

    std::optional<Harness> _harness;
};

} // namespace engine::testing
