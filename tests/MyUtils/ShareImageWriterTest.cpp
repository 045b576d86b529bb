/*
 * Writes small pictures to real files in the harness's writable folder and checks what the writer
 * reports, in which order and on which thread. A write gives its outcome later, in a main-thread
 * turn, so the tests that write call finishWrite to step frames before they look at a result. The
 * writer is one shared instance, so a test has to leave it idle for the next one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MyUtils/ShareImageWriter.h"
#include "engine/render/Image.h"
#include "engine/testing/Harness.h"

namespace {

// A small opaque picture whose every pixel differs from its neighbours.
engine::Image pattern(int width, int height) {
    std::vector<std::uint8_t> rgba;
    // Both products wrap at 256: pixel 40 gets red 280 − 256 = 24 and green 520 − 512 = 8.
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13), 90, 255});
    }
    engine::Image image;
    image.initWithRawData(width, height, std::move(rgba), true);
    return image;
}

class ShareImageWriterTest : public ::testing::Test {
protected:
    // Frames until the write's outcome has reached the main thread.
    void finishWrite() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The sleep gives the write real time to go on, and the step gives its outcome a
        // main-thread turn to arrive in. The deadline turns a hung write into a failure instead of
        // an endless loop.
        while (writer().isWriting() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness.step();
        }
        ASSERT_FALSE(writer().isWriting());
    }
    static ShareImageWriter& writer() { return ShareImageWriter::getInstance(); }

    engine::testing::Harness harness;
};

} // namespace

TEST_F(ShareImageWriterTest, TheOutcomeAndTheWaitingTasksArriveOnTheMainThreadAfterTheFile) {
    struct Case {
        const char* name;
        std::string folder; // where the picture goes
        bool written;
    };
    // The harness and its log serve both cases, so the successful one comes first: a line from a
    // failed write could still be in the log.
    const std::vector<Case> cases = {
        {"a writable folder", harness.writablePath(), true},
        {"a folder that is not there", harness.writablePath() + "/gone", false},
    };
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.folder + "/gameResult.png";
        std::vector<std::string> order;
        // The callbacks hold references to this iteration's locals, so finishWrite must run before
        // the iteration ends.
        writer().write(pattern(12, 5), path, [&](bool written) {
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back("done");
        });
        // Queued while the write is still pending, so it has to wait and run after the outcome
        // callback.
        writer().whenFinished([&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            engine::Image picture;
            EXPECT_EQ(picture.initWithImageFile(path), c.written) << "the waiting task saw an unfinished file";
            if (c.written) {
                EXPECT_EQ(picture.getWidth(), 12);
                EXPECT_EQ(picture.getPixel(3, 2).a, 255);
            }
            order.push_back("waiting");
        });
        EXPECT_TRUE(order.empty()) << "the outcome arrived before a main-thread turn";
        finishWrite();
        EXPECT_EQ(order, (std::vector<std::string>{"done", "waiting"}));
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << "the temporary file stayed behind";
        EXPECT_EQ(harness.log().contains("cannot write picture"), !c.written);
    }
}

TEST_F(ShareImageWriterTest, AFailedWriteRemovesTheOlderPictureThatWouldShowAnotherScore) {
    const std::string path = harness.writablePath() + "/gameResult.png";
    writer().write(pattern(4, 4), path, {});
    finishWrite();
    ASSERT_TRUE(std::filesystem::exists(path));
    // A folder where the temporary file should go makes the next write fail.
    std::filesystem::create_directory(path + ".part");
    // Starts as true, so a false at the end can only have come from the callback.
    bool outcome = true;
    writer().write(pattern(4, 4), path, [&](bool written) { outcome = written; });
    finishWrite();
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ShareImageWriterTest, WithNothingBeingWrittenTheTaskRunsAtOnce) {
    bool ran = false;
    // No frame is stepped here, so the task must run inside the call itself.
    writer().whenFinished([&] { ran = true; });
    EXPECT_TRUE(ran);
}
