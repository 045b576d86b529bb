#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "MyUtils/ShareImageWriter.h"

#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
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
        harness.useRenderer(&_backend->getRenderer());
        FieldFixture::SetUp();
    }
    void TearDown() override { harness.useRenderer(nullptr); }

    engine::Image frame() { return _backend->getRenderer().readFrame(); }

    // Whole frames until `seconds` have passed, of which only the last is drawn: a test that
    // looks at the moment only needs that one, and under emulation a drawn 1080x1920 frame
    // takes a second or more. The game plays the frames before it as it would.
    void advanceDrawingTheLastFrame(float seconds) {
        harness.useRenderer(nullptr);
        harness.advance(seconds - engine::testing::Harness::kFrame);
        harness.useRenderer(&_backend->getRenderer());
        harness.step();
    }

    // Frames until the share picture's write has come back to the main thread. They stop the
    // clock, so they redraw nothing and leave the writer the processor: under emulation a
    // drawn frame can take longer than the write. The bound only ends a write that never does.
    void waitForSharePicture() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (ShareImageWriter::getInstance().isWriting() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            harness.step(0);
        }
        ASSERT_FALSE(ShareImageWriter::getInstance().isWriting()) << "the share picture was never written";
    }

    std::unique_ptr<engine::OffscreenBackend> _backend;
};
