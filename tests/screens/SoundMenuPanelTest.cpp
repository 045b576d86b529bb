/*
 * Opens the sound panel over a screen that counts the touches reaching it, and works it by finger
 * and by remote. The strip takes 0.4 s to rise and as long to fall, and touches count only once it
 * is up, so the tests advance the harness by a little more than that between actions. The switches
 * write to MySoundManager, whose settings outlive a panel and are read again by the next one. Each
 * open panel is found by its name on the screen.
 */
#include <gtest/gtest.h>

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/MySoundManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "screens/SoundMenuPanel.h"
#include "support/ClaimingScreen.h"
#include "support/SoundRecorder.h"

using engine::Vec2;

namespace {
// Where a screen keeps its sound button, near the bottom right.
const Vec2 kButton(900, 200);
// Beside the strip, and on its top end above both switches.
const Vec2 kBeside(300, 1400);
// A little more than the strip's rise or fall of 0.4 s.
constexpr float kSlide = 0.4f + 0.02f;
} // namespace

// A sound panel opened over a screen that claims every touch reaching it.
class SoundMenuPanelTest : public ::testing::Test {
protected:
    // Counts the events that tell a screen to redraw its own sound button; each switch pressed
    // should send one.
    void SetUp() override {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "EventUpdateSoundButton", [this](engine::EventCustom*) { ++updates; });
    }
    // Adds the panel under the name that isOpen looks for. With no controller given, it is worked
    // by touch alone.
    SoundMenuPanel* open(FireTVController* controller = nullptr) {
        auto* panel = SoundMenuPanel::create(kButton, 1.0f, controller, true);
        screen->addChild(panel, SoundMenuPanel::kZOrder, SoundMenuPanel::kName);
        return panel;
    }
    bool isOpen() const { return screen->getChildByName(SoundMenuPanel::kName) != nullptr; }
    void tap(Vec2 design) { harness.tap(harness.screenPointOf(design)); }
    // Gives the node's centre in world coordinates at the moment of the call. The strip moves, so
    // a result taken before a slide is out of date after it.
    static Vec2 centreOf(const engine::Node* node) {
        return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Compares the texture object with the cached one for that path, not the pixels.
    static bool shows(const engine::Sprite* icon, const char* picture) {
        return icon->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(picture);
    }

    // The order of these members matters: they are built from top to bottom, the claiming screen
    // needs the harness, and the layer pointer is read from the claiming screen.
    engine::testing::Harness harness;
    ClaimingScreen below{harness};
    engine::Layer* screen = below.layer;
    int updates = 0;
};

TEST_F(SoundMenuPanelTest, ATouchBesideTheStripClosesItOnlyOnceItHasRisen) {
    SoundMenuPanel* panel = open();
    harness.advance(0.2f);
    EXPECT_FALSE(panel->getIsEnabledRemove());
    tap(kBeside);
    // 0.2 + 0.17 = 0.37 s, plus the little the tap takes, is still short of the 0.4 s rise.
    harness.advance(0.17f);
    EXPECT_FALSE(panel->getIsEnabledRemove()) << "risen before 0.4 s";
    // Long enough for the rise to end and also for a fall to have finished, had the early tap been
    // kept and acted on later.
    harness.advance(kSlide);
    ASSERT_TRUE(isOpen()) << "closed while rising";
    EXPECT_TRUE(panel->getIsEnabledRemove());

    // On the strip but on neither switch: it stays.
    tap(centreOf(panel->getStrip()));
    harness.advance(kSlide);
    ASSERT_TRUE(isOpen());

    // The flag drops as soon as closing begins, while the strip still has its fall ahead, so a
    // further touch can't start a second close.
    tap(kBeside);
    EXPECT_FALSE(panel->getIsEnabledRemove()) << "closing";
    harness.advance(kSlide);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(below.touches, 0) << "a touch reached the screen under the panel";
}

TEST_F(SoundMenuPanelTest, TheIconShowsSoundUntilBothSwitchesAreOff) {
    ASSERT_TRUE(MySoundManager::getIsMusicOn());
    ASSERT_TRUE(MySoundManager::getIsEffectOn());
    SoundMenuPanel* panel = open();
    harness.advance(kSlide);
    EXPECT_TRUE(shows(panel->getSoundIcon(), "titleScreen/ton_button.png"));

    // Index 1 is a switch's off position. With effects still on, the icon keeps its sounding
    // picture, yet the event is sent all the same.
    tap(centreOf(panel->getMusicToggle()));
    EXPECT_FALSE(MySoundManager::getIsMusicOn());
    EXPECT_TRUE(MySoundManager::getIsEffectOn());
    EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(shows(panel->getSoundIcon(), "titleScreen/ton_button.png"));
    EXPECT_EQ(updates, 1);

    tap(centreOf(panel->getEffectsToggle()));
    EXPECT_FALSE(MySoundManager::getIsEffectOn());
    EXPECT_TRUE(shows(panel->getSoundIcon(), "titleScreen/ton_disable_button.png"));
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(isOpen()) << "a switch is not a touch beside the strip";
    EXPECT_EQ(below.touches, 0);

    // Opened again, the switches show what was stored.
    panel->closedPanel();
    // The old panel needs its whole fall to leave the screen before another is added under the
    // same name.
    harness.advance(kSlide);
    SoundMenuPanel* again = open();
    EXPECT_EQ(again->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(again->getEffectsToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(shows(again->getSoundIcon(), "titleScreen/ton_disable_button.png"));
}

TEST_F(SoundMenuPanelTest, TheSwitchesAnswerOnlyOnceTheStripHasRisen) {
    SoundMenuPanel* panel = open();
    EXPECT_EQ(panel->getMenu()->getMenuTouchPriority(), -1005);
    // One frame in, the strip has barely started to rise. The tap lands on the switch and must
    // change nothing, but the panel still has to swallow it.
    harness.step();
    tap(centreOf(panel->getMusicToggle()));
    EXPECT_TRUE(MySoundManager::getIsMusicOn());
    EXPECT_EQ(below.touches, 0);
    harness.advance(kSlide);
    // The centre is worked out again because the switch has risen with the strip since the first
    // tap.
    tap(centreOf(panel->getMusicToggle()));
    EXPECT_FALSE(MySoundManager::getIsMusicOn());
}

TEST_F(SoundMenuPanelTest, TheRemotesCentreKeyBesideTheStripClosesIt) {
    FireTVController* hub = FireTVController::create();
    screen->addChild(hub, 100);
    harness.step();
    SoundMenuPanel* panel = open(hub);
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), panel);
    harness.advance(kSlide);
    FireTVMenuController* cursor = hub->getMenuController();

    // With the cursor on the strip, releasing the key leaves the panel open, as a finger there
    // does. Only the release is sent, since that is what closes the panel.
    cursor->setPosition(hub->convertToNodeSpace(centreOf(panel->getStrip())));
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_RELEASE);
    harness.advance(kSlide);
    ASSERT_TRUE(isOpen());

    cursor->setPosition(hub->convertToNodeSpace(kBeside));
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_RELEASE);
    harness.advance(kSlide);
    EXPECT_FALSE(isOpen());
    // No delegate was registered before the panel, so closing it leaves the hub with none.
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), nullptr);
}

TEST_F(SoundMenuPanelTest, TheMusicSwitchClicks) {
    SoundRecorder sounds;
    SoundMenuPanel* panel = open();
    harness.advance(kSlide);
    // Drops whatever was recorded while the panel opened, so the list below holds just the tap's
    // sound.
    sounds.forget();
    tap(centreOf(panel->getMusicToggle()));
    // Makes sure that the tap reached the switch. The click is an effect, so it is heard even
    // though this press turns the music off.
    ASSERT_FALSE(MySoundManager::getIsMusicOn());
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"});
}
