#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "MyUtils/Settings.h"
#include "MyUtils/ShareImageWriter.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "pixels/HeadlessRound.h"
#include "platform/RecordingHost.h"

using engine::Color4B;
using engine::Image;

namespace {

// Runs from 0 to 765 and ignores alpha. Colours with equal sums look the same to it, so pure red
// and pure blue both give 255.
int brightness(Color4B pixel) { return pixel.r + pixel.g + pixel.b; }

// Pixels in the rectangle (x0, y0)–(x1, y1), rows from the top, that differ from `reference`
// by more than a faint shade.
int pixelsDiffering(const Image& image, const Image& reference, int x0, int y0, int x1, int y1) {
    int differing = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The comparison adds 1 or 0. A pixel 20 lighter in each channel differs by 60 and is
            // not counted; 21 in each gives 63 and is.
            differing += std::abs(brightness(image.getPixel(x, y)) - brightness(reference.getPixel(x, y))) > 60;
        }
    }
    return differing;
}

// The rows from `first` to `last` of column `x` that are near white, the longest such run:
// the inside of the share card's white box.
struct Rows {
    int first = 0;
    int last = -1;
};
Rows longestWhiteRun(const Image& image, int x) {
    Rows longest, run;
    for (int y = 0; y < image.getHeight(); ++y) {
        const Color4B pixel = image.getPixel(x, y);
        if (pixel.r > 235 && pixel.g > 235 && pixel.b > 235) {
            run.last = y;
            if (run.last - run.first > longest.last - longest.first) {
                longest = run;
            }
        } else {
            run = {y + 1, y};
        }
    }
    return longest;
}

// The first and last rows in which `image` differs from `reference` by more than a faint shade.
Rows rowsDiffering(const Image& image, const Image& reference) {
    Rows rows{image.getHeight(), -1};
    for (int y = 0; y < image.getHeight(); ++y) {
        if (pixelsDiffering(image, reference, 0, y, image.getWidth(), y + 1) > 0) {
            rows.first = std::min(rows.first, y);
            rows.last = y;
        }
    }
    return rows;
}

// Looks at the share picture the moment it is handed over, as a phone's share sheet does.
class PictureReadingHost : public RecordingHost {
public:
    void sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) override {
        RecordingHost::sharedTwitter(text, picturePath, link);
        sharedPictureDecodes = Image().initWithImageFile(picturePath);
        sharedOnMainThread = std::this_thread::get_id() == _mainThread;
    }
    void saveImageToSDCard(const std::string& path) override {
        RecordingHost::saveImageToSDCard(path);
        keptOnMainThread = std::this_thread::get_id() == _mainThread;
    }
    bool sharedPictureDecodes = false;
    bool sharedOnMainThread = false;
    bool keptOnMainThread = false;

private:
    std::thread::id _mainThread = std::this_thread::get_id();
};

} // namespace

class GameScreenPanelsTest : public HeadlessRoundTest {
protected:
    void SetUp() override {
        host.adFullScreenReady = false;
        HeadlessRoundTest::SetUp();
    }
    void startNewRound() {
        engine::Director::getInstance()->replaceScene(GameScene::createScene());
        advanceDrawingTheLastFrame(2.5f);
    }
    engine::MenuItem* shareButton() {
        return dynamic_cast<engine::MenuItem*>(game()->getGameOverMenu()->getChildByTag(GameScene::kShareTag));
    }
    PictureReadingHost host;
};

TEST_F(GameScreenPanelsTest, TheSharePictureIsAnOpaqueCardThatShowsTheScore) {
    game()->addScore(12340);
    game()->showGameOver();
    waitForSharePicture();
    const std::string path = Common::getShareImagePath();
    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    Image background;
    ASSERT_TRUE(background.initWithImageFile(
        engine::FileUtils::getInstance()->fullPathForFilename("share/share_twitter_bg.png")));
    ASSERT_EQ(picture.getWidth(), background.getWidth());
    ASSERT_EQ(picture.getHeight(), background.getHeight());
    for (int y = 0; y < picture.getHeight(); y += 7) {
        for (int x = 0; x < picture.getWidth(); x += 7) {
            ASSERT_EQ(picture.getPixel(x, y).a, 255) << x << "," << y;
        }
    }
    // The texts stand on the white box around 0.71 of the width, from 0.65 of the height down.
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    const int x0 = static_cast<int>(w * 0.55f), x1 = static_cast<int>(w * 0.87f);
    const int y0 = static_cast<int>(h * 0.27f), y1 = static_cast<int>(h * 0.55f);
    EXPECT_GT(pixelsDiffering(picture, background, x0, y0, x1, y1), 2000) << "no text on the card";
    // Away from the texts the card is the background itself.
    EXPECT_LT(pixelsDiffering(picture, background, 20, 20, 400, 600), 50);
    // The three lines stand in the middle of the white box, as much room above as below.
    const Rows box = longestWhiteRun(background, static_cast<int>(w * 0.71f));
    const Rows text = rowsDiffering(picture, background);
    const int boxHeight = box.last - box.first;
    ASSERT_GT(boxHeight, h / 5) << "no white box on the card";
    EXPECT_GT(text.first, box.first) << "the text starts above the box";
    EXPECT_LT(text.last, box.last) << "the text runs below the box";
    EXPECT_LE(std::abs((text.first - box.first) - (box.last - text.last)), boxHeight / 6)
        << "room above the text " << text.first - box.first << ", below " << box.last - text.last;
    std::filesystem::copy_file(path, screenshotPath("share-picture.png"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(host.count("saveImageToSDCard"), 1u);
}

TEST_F(GameScreenPanelsTest, TheSameScoreTwiceRendersThePictureOnce) {
    game()->addScore(500);
    game()->showGameOver();
    waitForSharePicture();
    const std::string path = Common::getShareImagePath();
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, written);

    startNewRound();
    game()->addScore(500);
    game()->showGameOver();
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(host.count("saveImageToSDCard"), 1u);

    startNewRound();
    game()->addScore(510);
    game()->showGameOver();
    waitForSharePicture();
    EXPECT_NE(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(host.count("saveImageToSDCard"), 2u);
}

TEST_F(GameScreenPanelsTest, AShareBeforeThePictureIsWrittenSharesTheFinishedFile) {
    game()->addScore(4321);
    game()->showGameOver();
    // The write's outcome comes back in a frame, so it is still pending here.
    ASSERT_TRUE(ShareImageWriter::getInstance().isWriting());
    ASSERT_NE(shareButton(), nullptr);
    game()->menuCallBack(shareButton());
    EXPECT_EQ(host.count("sharedTwitter"), 0u) << "shared before the picture was complete";
    EXPECT_EQ(host.count("saveImageToSDCard"), 0u);

    waitForSharePicture();
    ASSERT_EQ(host.count("sharedTwitter"), 1u);
    EXPECT_TRUE(host.sharedPictureDecodes);
    EXPECT_TRUE(host.sharedOnMainThread);
    EXPECT_TRUE(host.keptOnMainThread);
    // The host keeps its copy of the finished picture before the share sheet sees it.
    const auto& calls = host.calls();
    auto position = [&](const char* method) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.starts_with(method); });
    };
    EXPECT_LT(position("saveImageToSDCard"), position("sharedTwitter"));

    game()->menuCallBack(shareButton()); // nothing pending now: shared at once
    EXPECT_EQ(host.count("sharedTwitter"), 2u);
}

TEST_F(GameScreenPanelsTest, PauseAndResultPanelsDimTheFieldAndShowTheirPanel) {
    harness.step();
    const Image playing = frame();
    // The sky between the panels' lower edge and the launcher's deck.
    const engine::Vec2 sky = harness.screenPointOf(engine::Vec2(900, 430));
    auto skyBrightness = [&](const Image& image) {
        return brightness(image.getPixel(static_cast<int>(sky.x), static_cast<int>(sky.y)));
    };

    game()->showPauseLayer();
    advanceDrawingTheLastFrame(0.5f);
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("pause-panel.png")));
    EXPECT_LT(skyBrightness(frame()), skyBrightness(playing) - 60) << "the field is not dimmed";
    const engine::Vec2 panelAt = harness.screenPointOf(game()->getPausePanel()->getPosition());
    EXPECT_GT(brightness(frame().getPixel(static_cast<int>(panelAt.x), static_cast<int>(panelAt.y))), 600)
        << "no light panel at its rest position";

    Settings::setInteger("BestSocre", 900);
    game()->slideOutPauseLayer();
    advanceDrawingTheLastFrame(2.5f); // out, and the countdown after it
    game()->addScore(640);
    game()->showGameOver();
    advanceDrawingTheLastFrame(0.5f);
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("result-panel.png")));
    EXPECT_LT(skyBrightness(frame()), skyBrightness(playing) - 60);

    startNewRound();
    game()->addScore(1230);
    game()->showGameOver();
    advanceDrawingTheLastFrame(2.0f);
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("result-panel-new-high-score.png")));
    EXPECT_EQ(Settings::getInteger("BestSocre"), 1230);
}

// The new high score's lights turn for as long as the panel is up: each frame draws again
// the disc they sweep over the panel (about two fifths of a phone's window), not the bounds of
// their turned squares (two thirds and more), and only what shows there.
TEST_F(GameScreenPanelsTest, TheTurningLightsRedrawTheirDiscOnly) {
    game()->addScore(1230);
    game()->showGameOver();
    harness.advance(2.0f); // the panel is in
    const double windowPixels = 1080.0 * 1920.0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        harness.step();
        const double redrawn = static_cast<double>(_backend->getRenderer().getLastFrameRedrawnPixels());
        EXPECT_GT(redrawn, 0.3 * windowPixels) << "the lights stopped";
        EXPECT_LT(redrawn, 0.5 * windowPixels);
    }
}

TEST_F(GameScreenPanelsTest, TheTimeBarWarmsFromWhiteThroughOrangeToRed) {
    game()->setGameStart(false); // the field stops setting the bar itself
    engine::ClippingNode* bar = game()->getTimeBarClipper();
    // Near the bar's left end, uncovered from a fifth of the time on.
    const engine::Vec2 at = harness.screenPointOf(bar->convertToWorldSpace(engine::Vec2(-70, 0)));
    // The lambdas capture nothing, so they convert to plain function pointers. The ranges leave
    // gaps between stages: a green value of 85 is neither orange, which needs more than 90, nor
    // red, which needs less than 80.
    const struct {
        float fraction;
        const char* stage;
        bool (*looks)(Color4B);
    } cases[] = {
        {0.5f, "white", [](Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; }},
        {0.6f, "orange", [](Color4B c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 90; }},
        {0.66f, "red", [](Color4B c) { return c.r > 170 && c.g < 80 && c.b < 100; }},
    };
    for (const auto& c : cases) {
        game()->setTimeBarPercent(c.fraction);
        // The new percentage shows only in a frame drawn after it was set, so a step comes before
        // the read.
        harness.step();
        const Color4B pixel = frame().getPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_TRUE(c.looks(pixel)) << c.fraction << " should look " << c.stage << ", is " << int(pixel.r) << ","
                                    << int(pixel.g) << "," << int(pixel.b);
    }
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("time-bar-red.png")));
}
