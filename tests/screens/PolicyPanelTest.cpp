/*
 * Tests the consent panel that lies over a menu: OK stores the consent and closes it, the link
 * opens the policy page, and touches elsewhere do nothing. The panel is added to a layer that
 * counts the touches reaching it, so a count of 0 proves that the panel let none through. Taps are
 * given in a node's own coordinates and turned into screen points by the helpers. The recording
 * host shows which page was opened, and the settings show whether consent was stored.
 */
#include <gtest/gtest.h>

#include "MyUtils/LabelTouchable.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/app/UserDefault.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "screens/PolicyPanel.h"
#include "support/ClaimingScreen.h"
#include "tests/platform/RecordingHost.h"

using engine::Vec2;

// The policy notice over a menu that claims every touch reaching it.
class PolicyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = PolicyPanel::create();
        ASSERT_NE(panel, nullptr);
        menu->addChild(panel, PolicyPanel::kZOrder, PolicyPanel::kName);
        harness.advance(0.1f); // the link is underlined once the panel is in
    }
    bool isShown() const { return menu->getChildByName(PolicyPanel::kName) != nullptr; }
    void tapAt(const engine::Node* node, Vec2 local) {
        // The local point is measured from the node's lower left corner, not from its anchor, so
        // half the content size is the middle.
        harness.tap(harness.screenPointOf(node->convertToWorldSpace(local)));
    }
    // The middle of letter `i` of the link layer.
    void tapOnLetter(int i) {
        const engine::Sprite* letter = panel->getLinkText()->getLetter(i);
        // A failed ASSERT in a helper leaves only the helper: the test goes on without the tap,
        // but counts as failed.
        ASSERT_NE(letter, nullptr) << i;
        tapAt(panel->getLinkText(), letter->getPosition());
    }
    // Gives the index of the first letter of the first touchable span, or -1 if the text has none,
    // which the link test checks before it taps.
    int firstLinkLetter() const {
        const auto& spans = panel->getLinkText()->getTouchIndexes();
        return spans.empty() ? -1 : spans.front().first;
    }

    RecordingHost host;
    engine::testing::Harness harness;
    // The order of these members matters: the screen below is built on the harness, and the menu
    // pointer is taken from that screen.
    ClaimingScreen below{harness};
    engine::Layer* menu = below.layer;
    PolicyPanel* panel = nullptr;
};

TEST_F(PolicyPanelTest, OkStoresTheConsentForGoodAndRemovesThePanel) {
    ASSERT_EQ(Settings::getInteger("AgreePolicy"), 0);
    engine::Node* ok = panel->getMenu()->getChildByTag(PolicyPanel::kOkTag);
    ASSERT_NE(ok, nullptr);
    tapAt(ok, Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    EXPECT_FALSE(isShown());
    EXPECT_EQ(below.touches, 0);
    // As read by the next start of the game.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 1);
}

TEST_F(PolicyPanelTest, TouchesBesideTheButtonAndTheLinkDoNothingAndReachNothingBelow) {
    const engine::Size size = panel->getPanel()->getContentSize();
    const engine::Sprite* plainWord = panel->getLinkText()->getLetter(0);
    ASSERT_NE(plainWord, nullptr);
    // The third tap proves something only if letter 0 is not part of a link, so this is checked
    // first.
    ASSERT_FALSE(panel->getLinkText()->isTouchableIndex(0));
    harness.tap(harness.screenPointOf(Vec2(10, 10)));                 // beside the panel
    tapAt(panel->getPanel(), Vec2(size.width / 2, size.height - 40)); // on its top edge
    tapAt(panel->getLinkText(), plainWord->getPosition());            // on plain words
    EXPECT_TRUE(isShown());
    EXPECT_EQ(below.touches, 0);
    EXPECT_EQ(host.count("openUrl"), 0u);
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 0);
}

TEST_F(PolicyPanelTest, TheLinkOpensThePolicyPageAndThePanelStays) {
    ASSERT_GE(firstLinkLetter(), 0) << "the policy text marks no link";
    tapOnLetter(firstLinkLetter());
    EXPECT_EQ(host.count("openUrl"), 1u);
    EXPECT_EQ(host.calls().back(), "openUrl(https://tuvik-bubble.example.com/privacy)");
    EXPECT_TRUE(isShown());
    EXPECT_EQ(below.touches, 0);
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 0);
    // The underline appears shortly after the panel is added, which the 0.1 s in the setup has
    // covered.
    EXPECT_FALSE(panel->getLinkText()->getUnderlines().empty());
}
