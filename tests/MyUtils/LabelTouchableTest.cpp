/*
 * Checks labels whose text marks touchable parts with angle brackets: how the marks are parsed,
 * which letters are shown, where the underlines run and which touches are claimed. A touchable
 * label and a plain one with the same text and position complement each other, the first showing
 * the marked letters and the second the rest. The fixture lays both over a screen that counts the
 * touches reaching it, so a test can tell a claimed touch from one let through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyUtils/LabelTouchable.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "support/ClaimingScreen.h"

using engine::Vec2;

namespace {

constexpr const char* kLinkFont = "fonts/pl/panel_blue.fnt";
constexpr const char* kTextFont = "fonts/pl/panel_pink.fnt";

// Turns the label's spans into plain pairs that the test can compare with its table; both ends are
// inclusive.
std::vector<std::pair<int, int>> spansOf(const LabelTouchable& label) {
    std::vector<std::pair<int, int>> spans;
    for (const LabelTouchableIndex& span : label.getTouchIndexes()) {
        spans.emplace_back(span.first, span.last);
    }
    return spans;
}

} // namespace

TEST(LabelTouchableMarksTest, MarksAreRemovedAndTheirLettersRemembered) {
    engine::testing::Harness harness;
    // In the first row "Read our " takes positions 0 to 8, so the six letters of "policy" are 9 to
    // 14. A "<" that is never closed stays in the text, while an empty pair is removed and leaves
    // no span, only the two spaces around it.
    const struct {
        const char* text;
        const char* shown;
        std::vector<std::pair<int, int>> spans;
    } cases[] = {
        {"Read our <policy> now", "Read our policy now", {{9, 14}}},
        {"<a> and <bc>", "a and bc", {{0, 0}, {6, 7}}},
        {"a < b", "a < b", {}},
        {"no marks", "no marks", {}},
        {"empty <> here", "empty  here", {}},
        // A ">" before any "<" is text, not the end of a span.
        {"3 > 2 and <this>", "3 > 2 and this", {{10, 13}}},
        // Positions count UTF-16 units, as the label's letters do.
        {"żółć <gęś>", "żółć gęś", {{5, 7}}},
    };
    for (const auto& c : cases) {
        LabelTouchable* label = LabelTouchable::createWithBMFont(kLinkFont, c.text, true, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown) << c.text;
        EXPECT_EQ(spansOf(*label), c.spans) << c.text;
        // The static parser must give the same text as a label does, without one being created.
        EXPECT_EQ(LabelTouchable::parseTouchText(c.text), c.shown) << c.text;
    }
    // A font that cannot be loaded gives no label at all, so callers have to check for null.
    EXPECT_EQ(LabelTouchable::createWithBMFont("fonts/missing.fnt", "a <b>", true, nullptr), nullptr);
}

// A touchable label and its plain twin over a screen that claims whatever reaches it.
class LabelTouchableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback must receive the label itself as sender. It reads `link` when it is called,
        // by which time the member has been set.
        link = LabelTouchable::createWithBMFont(kLinkFont, kText, true, [this](engine::Ref* sender) {
            EXPECT_EQ(sender, link);
            ++clicks;
        });
        plain = LabelTouchable::createWithBMFont(kTextFont, kText, false, nullptr);
        for (LabelTouchable* label : {plain, link}) {
            // Both labels share one position, so their letters lie exactly over each other and the
            // two together read as one text.
            label->setPosition(540, 960);
            below.layer->addChild(label);
        }
        harness.advance(0.05f);
    }
    // The screen pixel of the middle of letter `i` of the touchable label.
    Vec2 onLetter(int i) const {
        // A letter's position is relative to its label, so it goes through world space before
        // becoming the screen pixel that the touch calls expect.
        const engine::Sprite* letter = link->getLetter(i);
        EXPECT_NE(letter, nullptr) << i;
        return harness.screenPointOf(link->convertToWorldSpace(letter->getPosition()));
    }
    // Reads the first letter in place of the whole link; the press test also looks at the last
    // one.
    float linkScale() const { return link->getLetter(kLinkFirst)->getScale(); }

    static constexpr const char* kText = "Read our <privacy policy> today";
    // Positions after the marks are removed: "privacy" is 9 to 15, the space 16 and "policy" 17 to
    // 22.
    static constexpr int kLinkFirst = 9, kLinkLast = 22;
    engine::testing::Harness harness;
    // Built from the harness, so it has to be declared after it.
    ClaimingScreen below{harness};
    LabelTouchable* link = nullptr;
    LabelTouchable* plain = nullptr;
    int clicks = 0;
};

TEST_F(LabelTouchableTest, EachLabelShowsItsOwnLettersAlsoAfterTheyAreRebuilt) {
    // Every position belongs to exactly one label: where the link shows a letter the plain label
    // hides it, and the other way round. Positions without a letter sprite are skipped, but they
    // still count as touchable inside the link.
    auto expectStyled = [this](const char* when) {
        for (int i = 0; i < link->getStringLength(); ++i) {
            const bool inLink = i >= kLinkFirst && i <= kLinkLast;
            EXPECT_EQ(link->isTouchableIndex(i), inLink) << i;
            if (engine::Sprite* letter = link->getLetter(i)) {
                EXPECT_EQ(letter->isVisible(), inLink) << when << ": touchable letter " << i;
            }
            if (engine::Sprite* letter = plain->getLetter(i)) {
                EXPECT_EQ(letter->isVisible(), !inLink) << when << ": plain letter " << i;
            }
        }
    };
    expectStyled("entered");
    ASSERT_EQ(link->getUnderlines().size(), 1u);

    // A narrower line builds every letter anew and wraps the link.
    for (LabelTouchable* label : {plain, link}) {
        // Both get the same width, or they would wrap differently and no longer cover each other.
        label->setMaxLineWidth(380);
    }
    expectStyled("rebuilt");
    EXPECT_EQ(link->getUnderlines().size(), 2u) << "the underlines follow the new lines";
}

TEST_F(LabelTouchableTest, ALinkThatWrapsGetsOneUnderlinePerLine) {
    link->setMaxLineWidth(380);
    ASSERT_GT(link->getStringNumLines(), 1);
    const auto& lines = link->getUnderlines();
    ASSERT_EQ(lines.size(), 2u);
    // "privacy" ends the first line, "policy" starts the second.
    const int firstOfSecondLine = kLinkFirst + 8;
    // The y axis points up, so a lower line has the smaller value.
    ASSERT_LT(link->getLetter(firstOfSecondLine)->getPositionY(), link->getLetter(kLinkFirst)->getPositionY());
    // A letter's position is its centre; half its width to the left is where the underline has to
    // begin.
    auto leftOf = [this](int i) {
        return link->getLetter(i)->getPositionX() - link->getLetter(i)->getContentSize().width / 2;
    };
    EXPECT_FLOAT_EQ(lines[0].from.x, leftOf(kLinkFirst));
    EXPECT_FLOAT_EQ(lines[1].from.x, leftOf(firstOfSecondLine));
    for (const auto& line : lines) {
        EXPECT_FLOAT_EQ(line.from.y, line.to.y);
        EXPECT_LT(line.from.x, line.to.x);
    }
    EXPECT_LT(lines[1].from.y, lines[0].from.y - 30) << "the second underline runs under the second line";
    EXPECT_LT(lines[0].from.y, link->getLetter(kLinkFirst)->getPositionY()) << "under the letters, not through them";
}

TEST_F(LabelTouchableTest, ATapOnALinkLetterIsClaimedAndOneBesideItReachesTheScreen) {
    // The link's third letter, the "i" of "privacy". The scale is checked after the tap because
    // the press shrinks the letters and the release has to undo that.
    harness.tap(onLetter(kLinkFirst + 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below.touches, 0);
    EXPECT_FLOAT_EQ(linkScale(), 1.0f);

    harness.tap(onLetter(1)); // "e" of "Read": drawn by the plain label only
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below.touches, 1);
}

TEST_F(LabelTouchableTest, PressingALinkShrinksItAndSlidingOffRestoresItWithoutACall) {
    harness.touchBegin(onLetter(kLinkFirst));
    EXPECT_FLOAT_EQ(linkScale(), 0.8f);
    EXPECT_FLOAT_EQ(link->getLetter(kLinkLast)->getScale(), 0.8f);
    // The look follows the finger while the touch is held: off the link the letters grow back, and
    // on any letter of it they shrink again. What counts for the call is where the finger is at
    // the end.
    harness.touchMove(onLetter(1));
    EXPECT_FLOAT_EQ(linkScale(), 1.0f);
    harness.touchMove(onLetter(kLinkLast));
    EXPECT_FLOAT_EQ(linkScale(), 0.8f);
    harness.touchMove(onLetter(1));
    harness.touchEnd(onLetter(1));
    EXPECT_FLOAT_EQ(linkScale(), 1.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below.touches, 0) << "the claimed touch stays with the link";
}
