/*
 * Exercises the field's rows: how a new row pushes the others down, when it comes, how the list is
 * trimmed and when the rows end the game. The tests lay out or place bubbles, then either call
 * createNextLineBubbles() and checkGameOver() themselves or step the harness and let the field's
 * own timer act. Row 0 is the top one; a new row takes that place, and a bubble's row number grows
 * by one while its index in the row stays.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GamePerferences.h"
#include "engine/app/Director.h"
#include "field/FieldFixture.h"

using engine::Vec2;

TEST_F(FieldFixture, LandingInASlotFilledMeanwhileBurstsTheFlyerAndStillTestsForGameOver) {
    layOut({"b........."});
    Bubble* loaded = field()->getWaitBubble();
    loaded->resetBubbleType(BubbleType::Red);
    field()->fireTo(BubbleLine::slotCentre(0, 4) + Vec2(0, -200));
    ASSERT_EQ(field()->getRunningBubble(), loaded);
    // Keeps the flyer alive after the field lets go of it, so that its status can still be read
    // below.
    engine::RefPtr<Bubble> flyer(loaded);

    // While it flies, its slot fills, and an 18th row gets a bubble.
    Vec2 landing = BubbleLine::slotCentre(0, 4);
    float best = 1e9f;
    int landingIndex = 0;
    for (int i = 0; i < BubbleLine::kSlots; ++i) {
        if (BubbleLine::slotCentre(0, i).distance(landing) < best) {
            best = BubbleLine::slotCentre(0, i).distance(landing);
            landingIndex = i;
        }
    }
    Bubble* occupant = place(0, landingIndex, BubbleType::Green);
    // Fills rows 1 to 17 at the edge, away from the landing slot. Row 17 is the 18th, yet the game
    // is not over until something runs the test for it, which here is the landing.
    for (int row = 1; row <= GamePerferences::getBubbleTotalLines(); ++row) {
        place(row, 9, BubbleType::Yellow);
    }
    EXPECT_FALSE(game()->getGameOver());
    harness.advance(1.0f);

    EXPECT_EQ(flyer->getStatus(), BubbleStatus::Disappearing);
    EXPECT_EQ(field()->getBubbleAtIndex(0, landingIndex), occupant);
    EXPECT_TRUE(game()->getGameOver());
}

TEST_F(FieldFixture, NewRowMovesEveryBubbleDownOneRowOntoItsSlotCentreEvenWhileShaking) {
    layOut({"rpibygrpib", "ygrpibygrp", "..b.......", "...y......"});
    // Remembers the 22 bubbles with the slots they start in, to compare by pointer that the same
    // objects moved.
    std::vector<std::pair<Bubble*, std::pair<int, int>>> before;
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            if (Bubble* b = field()->getBubbleAtIndex(row, i)) {
                before.push_back({b, {row, i}});
            }
        }
    }
    Bubble* shaken = field()->getBubbleAtIndex(2, 2);
    shaken->shaking(); // a landing's recoil, still under way when the row comes
    harness.advance(0.3f);
    field()->createNextLineBubbles(0);
    // Long enough for the recoil and the move down to finish. A timed row in this span would put
    // the bubbles two rows down and fail the test.
    harness.advance(4.0f);
    for (const auto& [bubble, slot] : before) {
        EXPECT_EQ(field()->getBubbleAtIndex(slot.first + 1, slot.second), bubble);
        Vec2 centre = BubbleLine::slotCentre(slot.first + 1, slot.second);
        EXPECT_NEAR(bubble->getPositionX(), centre.x, 1e-3) << slot.first << "," << slot.second;
        EXPECT_NEAR(bubble->getPositionY(), centre.y, 1e-3) << slot.first << "," << slot.second;
    }
    for (int i = 0; i < BubbleLine::kSlots; ++i) {
        Vec2 centre = BubbleLine::slotCentre(0, i);
        EXPECT_NEAR(field()->getBubbleAtIndex(0, i)->getPositionY(), centre.y, 1e-3);
    }
}

TEST_F(FieldFixture, RowListIsTrimmedToTotalRowsPlusOneWithinAFrame) {
    clearField();
    const int total = GamePerferences::getBubbleTotalLines();
    // Rows down to the limit, empty but for the top one.
    place(total, 0, BubbleType::Blue);
    // Leaves the row itself in the list, now empty, so the list has its full length without a
    // bubble in the 18th row.
    field()->getBubbleLines().at(static_cast<std::size_t>(total))->removeBubbleIndex(0);
    place(0, 0, BubbleType::Red);
    ASSERT_EQ(static_cast<int>(field()->getBubbleLines().size()), total + 1);
    field()->createNextLineBubbles(0);
    // The call adds a row at once, 18 to 19 with 17 total rows; the surplus one goes in the next
    // frame.
    EXPECT_EQ(static_cast<int>(field()->getBubbleLines().size()), total + 2);
    harness.step();
    EXPECT_EQ(static_cast<int>(field()->getBubbleLines().size()), total + 1);
    // The stored line indexes must still match the list positions after a row went in at the top
    // and one left at the bottom.
    for (std::size_t k = 0; k < field()->getBubbleLines().size(); ++k) {
        EXPECT_EQ(field()->getBubbleLines().at(k)->getLineIndex(), static_cast<int>(k));
    }
}

TEST_F(FieldFixture, RowsComeEveryTwentySecondsThenSoonerButNeverBelowTwo) {
    // One-second frames; the field is emptied after each row so that the game goes on.
    std::vector<float> intervals;
    float previousElapsed = 0;
    // The first 60 rows wait 20, 19.7 and so on down to 2.3 seconds, 669 in all, and four more
    // wait 2 each. The limit of 900 leaves room for rounding each wait up to a whole frame.
    for (int second = 0; second < 900 && intervals.size() < 64; ++second) {
        harness.step(1.0f);
        // The elapsed time falls only when a row has come, and the interval read then is already
        // the shortened one.
        if (field()->getRowElapsed() < previousElapsed) {
            intervals.push_back(field()->getRowInterval());
            clearField();
        }
        previousElapsed = field()->getRowElapsed();
    }
    ASSERT_EQ(intervals.size(), 64u);
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        // Row 1 leaves 19.7 seconds and row 60 exactly 2, so rows 61 to 64 show that the interval
        // stops there.
        float expected = std::max(2.0f, 20.0f - 0.3f * static_cast<float>(k + 1));
        EXPECT_NEAR(intervals[k], expected, 1e-3) << "after row " << k + 1;
    }
    EXPECT_FALSE(game()->getGameOver());
}

TEST_F(FieldFixture, AFrameLongerThanTwoSecondsChangesNothing) {
    harness.step(1.0f);
    const float elapsed = field()->getRowElapsed();
    const std::size_t rows = field()->getBubbleLines().size();
    harness.step(2.5f);
    // Compared exactly: the long frame is dropped whole, not cut to two seconds. The next normal
    // frame then counts in full.
    EXPECT_EQ(field()->getRowElapsed(), elapsed);
    EXPECT_EQ(field()->getBubbleLines().size(), rows);
    harness.step(1.0f);
    EXPECT_FLOAT_EQ(field()->getRowElapsed(), elapsed + 1.0f);
}

TEST_F(FieldFixture, GameIsOverOnceAnEighteenthRowHoldsABubble) {
    clearField();
    const int total = GamePerferences::getBubbleTotalLines();
    ASSERT_EQ(total, 17);
    // Rows 0 to 16 are the 17 allowed ones; the bubble placed at index 17 afterwards is the one
    // that ends the game.
    for (int row = 0; row < total; ++row) {
        place(row, 0, BubbleType::Green);
    }
    field()->checkGameOver();
    EXPECT_FALSE(game()->getGameOver());
    place(total, 0, BubbleType::Green);
    field()->checkGameOver();
    EXPECT_TRUE(game()->getGameOver());
}

TEST_F(FieldFixture, AFieldALineFromTheBottomDecodesTheResultPanelsPicturesOnce) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // What the round's start asked for arrives first; bounded, decoding takes its own time.
    auto deliverLoads = [&] {
        for (int frame = 0; frame < 600 && textures->getPendingLoadCount() > 0; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            harness.step();
        }
    };
    // The count of pending loads has to be zero here, or the checks below could not tell new
    // requests from those of the round's start.
    deliverLoads();
    const std::vector<std::string> resultPictures = {"panels/empty_panel_flower.png", "end/newscorelight.png"};
    clearField();
    const int total = GamePerferences::getBubbleTotalLines();
    // Fills rows 0 to 14 of 17, which leaves two free.
    for (int row = 0; row < total - 2; ++row) {
        place(row, 0, BubbleType::Green);
    }
    field()->checkGameOver();
    EXPECT_EQ(textures->getPendingLoadCount(), 0u) << "two lines from the bottom the round goes on as it was";
    for (const std::string& picture : resultPictures) {
        EXPECT_EQ(textures->getTextureForKey(picture), nullptr) << picture;
    }

    place(total - 2, 0, BubbleType::Green);
    field()->checkGameOver();
    const std::size_t asked = textures->getPendingLoadCount();
    EXPECT_GT(asked, 0u);
    // No frame runs between the two counts, so nothing can arrive and hide a second request.
    field()->checkGameOver();
    EXPECT_EQ(textures->getPendingLoadCount(), asked) << "asked once";
    deliverLoads();
    EXPECT_FALSE(game()->getGameOver());
    for (const std::string& picture : resultPictures) {
        EXPECT_NE(textures->getTextureForKey(picture), nullptr) << picture;
    }
}
