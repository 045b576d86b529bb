/*
 * Checks which of several listeners gets a touch when menus are registered by a fixed number
 * instead of by draw order. Each button, backdrop and the screen beneath writes its name into one
 * shared list, and a tap is judged by what the list then holds. A panel's menu takes a number and
 * its backdrop the next higher one; lower numbers are served first, so the button is asked before
 * the backdrop claims the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyUtils/MenuWithFixedTouch.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/testing/Harness.h"
#include "support/ClaimingScreen.h"

using engine::Vec2;

namespace {

const Vec2 kButtonAt(540, 960);
// Far enough below the button to miss it, but still on the screen.
const Vec2 kBesideButtons(540, 300);

// A panel as the game builds one: a layer whose menu holds one button in the middle of the
// screen and, just after the menu, a listener that swallows every other touch.
struct Panel {
    engine::Layer* layer = engine::Layer::create();
    MenuWithFixedTouch* menu = nullptr;

    // The callbacks keep a reference to `heard`, so the list has to outlive the panel; the name is
    // copied into them.
    Panel(const std::string& name, std::vector<std::string>& heard) {
        auto* button =
            engine::MenuItemImage::create("countDown/pause_button.png", "countDown/pause_button_pressed.png",
                                          [&heard, name](engine::Ref*) { heard.push_back(name + " button"); });
        menu = MenuWithFixedTouch::createWithArray(engine::Vector<engine::MenuItem*>{button});
        menu->setPosition(kButtonAt);
        layer->addChild(menu);
        // Only created here. Until open() registers it the backdrop hears nothing, and a test that
        // never calls open() works with the menu alone.
        swallower = engine::EventListenerTouchOneByOne::create();
        swallower->setSwallowTouches(true);
        // Returning true claims the touch, and since the listener swallows what it claims, nobody
        // after it hears that touch.
        swallower->onTouchBegan = [&heard, name](engine::Touch*, engine::Event*) {
            heard.push_back(name + " backdrop");
            return true;
        };
    }
    // Where the game opens a panel: added, then both listeners moved to their numbers.
    void open(engine::Node* screen, int z, int menuPriority) {
        screen->addChild(layer, z);
        menu->resetTouchListenerWithFixedPriority(menuPriority);
        // One above the menu, for example -1004 for a menu at -1005. With the numbers the other
        // way round the backdrop would claim the touch before the button was asked.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(swallower,
                                                                                                 menuPriority + 1);
    }
    engine::EventListenerTouchOneByOne* swallower = nullptr;
};

class MenuWithFixedTouchTest : public ::testing::Test {
protected:
    void tap(Vec2 design) {
        // Emptied first, so that the list holds only what this tap caused.
        heard.clear();
        harness.tap(harness.screenPointOf(design));
    }

    engine::testing::Harness harness;
    std::vector<std::string> heard;
    // Uses the harness and the list declared above it, so the order of these members matters.
    ClaimingScreen below{harness, [this] { heard.push_back("screen"); }};
    engine::Layer* screen = below.layer;
};

} // namespace

TEST_F(MenuWithFixedTouchTest, UntilReRegisteredTheMenuHearsTouchesByDrawOrder) {
    Panel panel("panel", heard);
    screen->addChild(panel.layer);
    // Zero stands for a menu that still follows the draw order. The tap beside the button reaches
    // the screen because this panel's backdrop was never registered.
    EXPECT_EQ(panel.menu->getMenuTouchPriority(), 0);
    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"panel button"});
    tap(kBesideButtons);
    EXPECT_EQ(heard, std::vector<std::string>{"screen"});

    panel.menu->resetTouchListenerWithFixedPriority(-1005);
    EXPECT_EQ(panel.menu->getMenuTouchPriority(), -1005);
    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"panel button"}) << "the running menu lost its touches";
}

// The panel drawn on top is the one with the higher number, so draw order alone would pick it.
TEST_F(MenuWithFixedTouchTest, OfTwoOpenPanelsTheLowerNumberIsServedFirstAndKeepsWhatItClaims) {
    Panel sound("sound", heard), about("about", heard);
    // The sound panel takes -1005 and -1004, the about panel -1001 and -1000. Both listeners of
    // the first are therefore asked before either of the second, although the second is drawn
    // above it.
    sound.open(screen, 11, -1005);
    about.open(screen, 20, -1001);

    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"sound button"});
    tap(kBesideButtons);
    EXPECT_EQ(heard, std::vector<std::string>{"sound backdrop"});

    // A press held on the button and released off it claims the touch all the same.
    heard.clear();
    harness.touchBegin(harness.screenPointOf(kButtonAt));
    harness.touchMove(harness.screenPointOf(kBesideButtons));
    harness.touchEnd(harness.screenPointOf(kBesideButtons));
    // Neither the backdrops nor the screen may hear the touch, since the menu claimed it when it
    // began. The message is only built when the check fails, and then the list has a first entry.
    EXPECT_TRUE(heard.empty()) << heard.front();

    sound.layer->removeFromParent();
    // A listener with a fixed number is not tied to a node, so removing the layer does not silence
    // the backdrop; it has to be taken off by hand. The menu drops its own listener when it
    // leaves.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(sound.swallower);
    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"about button"});
}

TEST_F(MenuWithFixedTouchTest, AMenuOffTheSceneHearsNothingAndHearsAgainOnReturn) {
    Panel panel("panel", heard);
    // Keeps the layer alive while it has no parent. The matching release comes after it is added
    // again, when the screen holds it once more.
    panel.layer->retain();
    screen->addChild(panel.layer);
    panel.menu->resetTouchListenerWithFixedPriority(-1005);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const std::size_t listeners = dispatcher->getListenerCount();

    panel.layer->removeFromParent();
    // Exactly one listener goes, the menu's own. On return the menu registers again by itself,
    // without another call to set its number.
    EXPECT_EQ(dispatcher->getListenerCount(), listeners - 1);
    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"screen"});

    screen->addChild(panel.layer);
    panel.layer->release();
    tap(kButtonAt);
    EXPECT_EQ(heard, std::vector<std::string>{"panel button"});
}
