/*
 * Launches the game in windows of many shapes and checks that the field, the launcher and the
 * score box stay inside the visible content, and that an untouched round survives its first new
 * row. The parameter gives the window, the TV flag and the aspect to expect; SetUp takes the game
 * through the menu into a started round before the test body measures anything. Boxes are taken in
 * design points, turned into frame pixels by the harness and compared with the view's content
 * rectangle. Cases with a second size resize the window in mid-round and measure again against the
 * same aspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "BubbleManager.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "engine/scene/Label.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "tests/support/MenuStart.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

struct WindowShape {
    const char* name;
    Size window;
    bool tv;
    float contentAspect;                // the shape the game is shown at
    std::optional<Size> resizedTo = {}; // a window made another shape during the round
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct. A failing case is then printed by name.
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }

// The rectangle a node covers, in design points of the screen.
Rect worldBox(const engine::Node* node) {
    Size size = node->getContentSize();
    // Two opposite corners are enough for a node that is upright, flipped or turned by right
    // angles. Taking the minimum and the absolute difference keeps the size positive when a flip
    // swaps the corners.
    Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
    Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class WindowShapeTest : public ::testing::TestWithParam<WindowShape> {
protected:
    void SetUp() override {
        // The seed and the TV flag come before the launch, so whatever the launch draws at random
        // or lays out already works with them.
        Common::setRandomSeed(3);
        Helper::setIsFireTV(GetParam().tv);
        ASSERT_TRUE(_app.launch());
        _harness.step(0);
        // A fatal assertion inside this helper leaves only the helper, not SetUp. The null check
        // that follows is what keeps the later lines from using a missing scene.
        startRoundFromMainMenu([this] { _harness.step(); });
        ASSERT_NE(game(), nullptr);
        _harness.advance(2.5f); // the countdown
        ASSERT_TRUE(game()->getGameStart());
    }

    static GameScene* game() { return GameScene::sharedGameScene(); }
    static BubbleManager* field() { return SceneManager::sharedSceneManager()->getBubbleManager(); }

    // Whether a rectangle of design points lies inside the content the view shows, in pixels.
    void expectShown(const Rect& box, const char* what) {
        Rect content = _harness.view()->getContentRect();
        Size frame = _harness.view()->getFrameSize();
        // Design y runs up, so the top edge of the box is its largest y.
        Vec2 topLeft = _harness.screenPointOf(Vec2(box.getMinX(), box.getMaxY()));
        Vec2 bottomRight = _harness.screenPointOf(Vec2(box.getMaxX(), box.getMinY()));
        // Half a pixel absorbs rounding in the conversion from points to pixels.
        const float slack = 0.5f;
        EXPECT_GE(topLeft.x, content.getMinX() - slack) << what;
        EXPECT_LE(bottomRight.x, content.getMaxX() + slack) << what;
        // Content y runs up from the frame's bottom; screen points run down from its top.
        EXPECT_GE(topLeft.y, frame.height - content.getMaxY() - slack) << what;
        // With a frame 1200 high and content from y 200 to 1200, the allowed screen rows run from
        // 0 to 1000.
        EXPECT_LE(bottomRight.y, frame.height - content.getMinY() + slack) << what;
        // A box without width could pass all four bounds, so it has to fail by itself.
        EXPECT_GT(box.size.width, 0) << what;
    }

    void expectTheWholeGameOnScreen() {
        // The field: from the top row's edge to the lowest row a round may fill, wall to wall.
        const float lowest = GamePerferences::getGameAreaTop() -
                             GamePerferences::getBubbleTotalLines() * GamePerferences::getBubblePosHeight();
        EXPECT_GE(lowest, GamePerferences::getGameAreaDown()) << "the rows that fit reach into the launcher";
        // The area's edges are in the game scene's own coordinates and go through its transform
        // before they can be compared with the screen.
        Vec2 fieldTopLeft =
            game()->convertToWorldSpace(Vec2(GamePerferences::getGameAreaLeft(), GamePerferences::getGameAreaTop()));
        Vec2 fieldBottomRight =
            game()->convertToWorldSpace(Vec2(GamePerferences::getGameAreaRight(), GamePerferences::getGameAreaDown()));
        expectShown(Rect(fieldTopLeft.x, fieldBottomRight.y, fieldBottomRight.x - fieldTopLeft.x,
                         fieldTopLeft.y - fieldBottomRight.y),
                    "field");
        expectShown(worldBox(field()->getArrow()), "launcher");
        expectShown(worldBox(game()->getScoreLabel()->getParent()), "score box of the top bar");
    }

    // Declared before the delegate, so the harness is built first and destroyed last.
    engine::testing::Harness _harness{GetParam().window, Size(1080, 1920), engine::ResolutionPolicy::FIXED_WIDTH};
    AppDelegate _app;
};

TEST_P(WindowShapeTest, TheWholeGameIsShownAndARoundOutlastsItsFirstRow) {
    const WindowShape& shape = GetParam();
    Rect content = _harness.view()->getContentRect();
    // The tolerance is much smaller than the gap between the listed shapes: 9/21 is about 0.429
    // and 9/16 is 0.5625.
    EXPECT_NEAR(content.size.width / content.size.height, shape.contentAspect, 0.005);
    expectTheWholeGameOnScreen();
    EXPECT_GE(GamePerferences::getBubbleTotalLines(), 11);
    if (shape.resizedTo) {
        _harness.view()->setFrameSize(*shape.resizedTo);
        _harness.step();
        // The rectangle is a copy and has to be read again after the resize. A 9/16 game in a 1920
        // by 1080 window can be at most 607.5 pixels wide.
        content = _harness.view()->getContentRect();
        EXPECT_NEAR(content.size.width / content.size.height, shape.contentAspect, 0.005)
            << "the layout keeps its first shape";
        expectTheWholeGameOnScreen();
    }

    // Nobody shoots in this test, so the count can only rise through new rows. It is taken before
    // time moves on to give the comparison its base.
    const int startingRows = field()->getVisiableLines();
    _harness.advance(25); // the first row comes after 20 s
    EXPECT_FALSE(game()->getGameOver());
    EXPECT_GT(field()->getVisiableLines(), startingRows);
}

// Without the TV flag the aspect is held between 9/21 and 3/4: 400 by 1200 is 0.333 and is shown
// at 0.429, and a square is shown at 0.75. With it the range is 4/3 to 16/9, so even a portrait
// window gets 4/3. The last two cases expect the aspect of their first window, not of the one they
// are resized to.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowShapeTest,
    ::testing::Values(WindowShape{"OneByThree", Size(400, 1200), false, 9.0f / 21},
                      WindowShape{"NineBySixteen", Size(540, 960), false, 9.0f / 16},
                      WindowShape{"ThreeByFour", Size(900, 1200), false, 3.0f / 4},
                      WindowShape{"Square", Size(1000, 1000), false, 3.0f / 4},
                      WindowShape{"SixteenByNine", Size(1920, 1080), false, 3.0f / 4},
                      WindowShape{"ThirtyTwoByNine", Size(3840, 1080), false, 3.0f / 4},
                      WindowShape{"SixteenByTen", Size(1920, 1200), false, 3.0f / 4},
                      WindowShape{"TvSixteenByNine", Size(1920, 1080), true, 16.0f / 9},
                      WindowShape{"TvTwentyOneByNine", Size(2560, 1080), true, 16.0f / 9},
                      WindowShape{"TvFourByThree", Size(1440, 1080), true, 4.0f / 3},
                      WindowShape{"TvPortraitWindow", Size(540, 960), true, 4.0f / 3},
                      WindowShape{"PortraitMaximised", Size(540, 960), false, 9.0f / 16, Size(1920, 1080)},
                      WindowShape{"WideMadeTall", Size(1920, 1080), false, 3.0f / 4, Size(600, 1800)}),
    [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

} // namespace
