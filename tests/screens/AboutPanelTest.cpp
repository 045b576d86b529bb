/*
 * Opens the credits panel over a reduced menu screen and checks its size, its title, its modality
 * and the ways of closing it, by touch and by a TV remote. The screen underneath counts the
 * touches that reach it, which shows whether a tap leaked through the panel. Taps are given in
 * screen points worked out from a node's place in the world, so they follow the layout. Closing
 * takes one of two paths: with a slide manager the panel leaves over several frames, without one
 * it is gone at once.
 */
#include <gtest/gtest.h>

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "screens/AboutPanel.h"
#include "support/ClaimingScreen.h"
#include "support/SoundRecorder.h"
#include "tests/platform/RecordingHost.h"

using engine::Size;
using engine::Vec2;

namespace {

// The main menu as far as the credits see it: a screen that claims every touch reaching it
// and owns the slide manager.
class Menu {
public:
    explicit Menu(engine::testing::Harness& harness) : below(harness), screen(below.layer), _harness(harness) {
        slides = SlideInOutManager::create();
        screen->addChild(slides);
    }
    // Opens the credits as the menu does: waiting above the screen, then slid in.
    AboutPanel* openAbout(bool withSlides) {
        // Without slides the panel gets no manager and stays where its creation put it. With them
        // it is moved 2000 above its resting place before the slide starts, and the manager is
        // handed over for the closing.
        AboutPanel* about = AboutPanel::create(nullptr);
        screen->addChild(about, AboutPanel::kZOrder, AboutPanel::kName);
        if (withSlides) {
            about->getSlidePanel()->setPosition(AboutPanel::getPanelPos() + Vec2(0, 2000));
            slides->slideIn(about->getSlidePanel(), AboutPanel::getPanelPos());
            about->setSlideManager(slides);
        }
        return about;
    }
    bool showsAbout() const { return screen->getChildByName(AboutPanel::kName) != nullptr; }
    void tapOnClose(AboutPanel* about) {
        // The button is the first child of the panel's menu. Its centre is taken from its own
        // coordinates to the world's, then to the screen point that a tap needs.
        engine::Node* close = about->getMenu()->getChildren().at(0);
        const Vec2 centre =
            close->convertToWorldSpace(Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
        _harness.tap(_harness.screenPointOf(centre));
    }

    // Declared before screen, because members are initialised in this order and screen is read
    // from its layer.
    ClaimingScreen below;
    engine::Layer* screen;
    SlideInOutManager* slides = nullptr;

private:
    engine::testing::Harness& _harness;
};

// A little more than a slide of 0.3 s.
constexpr float kSlide = 0.3f + 0.02f;

} // namespace

namespace {

// The screen's geometry is worked out once a process, so each screen shape is a test of its own.
void expectPanelFits(Size frame, bool shrinks) {
    engine::testing::Harness harness(frame, Size(1080, 1920), engine::ResolutionPolicy::FIXED_WIDTH);
    Menu menu(harness);
    AboutPanel* about = menu.openAbout(false);
    engine::Sprite* panel = about->getSlidePanel();
    // The frame is as wide as the design, so pixels and design units agree: a height of 1440
    // leaves 1260 less the bubble's diameter.
    const float room = frame.height - 180 - GamePerferences::getBubbleShowDiameter();
    if (shrinks) {
        EXPECT_FLOAT_EQ(panel->getScale(), room / panel->getContentSize().height);
    } else {
        // Confirms the premise that the unscaled panel fits, so that a scale of 1 is the right
        // answer.
        EXPECT_GE(room, panel->getContentSize().height);
        EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    }
    EXPECT_TRUE(panel->isFlippedX());
    EXPECT_EQ(panel->getPosition(), GamePerferences::getPanelFinalPosition());
}

} // namespace

TEST(AboutPanelTest, OnAShortScreenThePanelShrinksToFitAboveItsRestingPlace) {
    expectPanelFits(Size(1080, 1440), true);
}

TEST(AboutPanelTest, OnATallScreenThePanelKeepsItsSize) { expectPanelFits(Size(1080, 1920), false); }

TEST(AboutPanelTest, ALongTitleIsShrunkToTheShareOfThePanelAndClearOfTheCloseButtonAShortOneIsDrawnLarge) {
    engine::testing::Harness harness;
    RecordingHost host;
    const struct {
        const char* language;
        bool longTitle;
    } cases[] = {{"en", false}, {"tr", true}};
    for (const auto& c : cases) {
        host.language = c.language;
        AboutPanel* about = AboutPanel::create(nullptr);
        engine::Label* title = about->getTitle();
        ASSERT_NE(title, nullptr) << c.language;
        const float widest = about->getSlidePanel()->getContentSize().width * 0.69f;
        // Guards the choice of languages: at the large scale of 1.5 the title must pass the limit
        // in the long case and stay within it in the short one. A changed translation stops here
        // instead of testing the wrong branch.
        ASSERT_EQ(1.5f * title->getContentSize().width > widest, c.longTitle) << c.language << ": pick another text";
        if (c.longTitle) {
            const engine::Node* close = about->getMenu()->getChildren().front();
            // The button's box is in the menu's coordinates, so the menu's own x is added to
            // compare it with the title, whose right edge is its centre plus half its drawn width.
            const float closeLeft = about->getMenu()->getPositionX() + close->getBoundingBox().getMinX();
            const float right = title->getPositionX() + Common::getLabelWidth(title) / 2;
            EXPECT_LE(Common::getLabelWidth(title), widest) << c.language;
            EXPECT_FLOAT_EQ(right, closeLeft - 10) << c.language << ": 10 points left of the close button";
        } else {
            EXPECT_FLOAT_EQ(title->getScale(), 1.5f) << c.language;
        }
    }
}

TEST(AboutPanelTest, WithoutASlideManagerClosingRemovesThePanelAtOnce) {
    engine::testing::Harness harness;
    Menu menu(harness);
    AboutPanel* about = menu.openAbout(false);
    harness.step();
    menu.tapOnClose(about);
    EXPECT_FALSE(menu.showsAbout());
    // The closing tap itself must not fall through, although the panel is gone by now.
    EXPECT_EQ(menu.below.touches, 0);
}

TEST(AboutPanelTest, ThePanelIsModalAndSlidesOutBeforeItGoes) {
    engine::testing::Harness harness;
    Menu menu(harness);
    AboutPanel* about = menu.openAbout(true);
    harness.advance(kSlide);
    EXPECT_EQ(about->getSlidePanel()->getPosition(), AboutPanel::getPanelPos());

    // Beside the panel and on it: nothing happens and nothing reaches the menu.
    harness.tap(harness.screenPointOf(Vec2(20, 20)));
    harness.tap(harness.screenPointOf(about->getSlidePanel()->getPosition()));
    EXPECT_EQ(menu.below.touches, 0);
    EXPECT_TRUE(menu.showsAbout());

    menu.tapOnClose(about);
    // One frame is far shorter than the slide, so the panel must still be there; after a whole
    // slide it must be gone and the manager must have let go of it.
    harness.step();
    EXPECT_TRUE(menu.showsAbout()) << "gone before it slid out";
    harness.advance(kSlide);
    EXPECT_FALSE(menu.showsAbout());
    EXPECT_EQ(menu.slides->getCurrentPanel(), nullptr);
}

TEST(AboutPanelTest, OnATvTheHandPressesTheCloseButton) {
    engine::testing::Harness harness;
    Menu menu(harness);
    FireTVController* hub = FireTVController::create();
    menu.screen->addChild(hub, 100);
    harness.step();
    AboutPanel* about = AboutPanel::create(hub);
    menu.screen->addChild(about, AboutPanel::kZOrder, AboutPanel::kName);
    // Creating the panel with a hub is enough to make it the hub's delegate.
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), about);
    EXPECT_EQ(about->getDelegateTouchPriority(), -1000);

    engine::Node* close = about->getMenu()->getChildren().at(0);
    const Vec2 centre =
        close->convertToWorldSpace(Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    // The hand is placed in the hub's coordinates, and a frame has to run before the item under it
    // counts as hovered.
    hub->getMenuController()->setPosition(hub->convertToNodeSpace(centre));
    harness.step();
    EXPECT_EQ(hub->getMenuController()->getHoveredItem(), close);
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_PRESS);
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_RELEASE);
    harness.stepFrames(2);
    EXPECT_FALSE(menu.showsAbout());
    // The hub must keep neither the closed panel nor its button, as both would point to something
    // no longer on screen.
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), nullptr);
    EXPECT_EQ(hub->getMenuController()->getHoveredItem(), nullptr);
}

TEST(AboutPanelTest, ItsCloseButtonClicks) {
    engine::testing::Harness harness;
    Menu menu(harness);
    AboutPanel* about = menu.openAbout(false);
    harness.step();
    // Created after the panel is open, so that only sounds from the tap are compared.
    SoundRecorder sounds;
    menu.tapOnClose(about);
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"});
}
