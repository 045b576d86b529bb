#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/testing/DriverModules.h"
#include "field/FieldFixture.h"

// The pictures the rounds leave behind, for a person to look at.
inline std::string screenshotPath(const char* name) {
    return (std::filesystem::path(TUVIK_SCREENSHOT_DIR) / name).string();
}

// A round on a real GL context through Mesa.
class HeadlessRoundTest : public FieldFixture {
protected:
    void SetUp() override {
        _backend = engine::OffscreenBackend::create(1080, 1920);
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        engine::testing::keepGraphicsDriverLoaded();
        harness.useRenderer(&_backend->getRenderer());
        FieldFixture::SetUp();
    }
    void TearDown() override { harness.useRenderer(nullptr); }

    engine::Image frame() { return _backend->getRenderer().readFrame(); }

    std::unique_ptr<engine::OffscreenBackend> _backend;
};
