/*
 * Follows a shot from aiming to rest on a real game screen: the angle, the computed path with its
 * bounces, the dotted aiming line, the flight and the sounds. calculateShotWay() lists the bounces
 * first, then the contact and the landing slot's centre, and writes the last leg's angle back into
 * its argument. The path and aim tests only compute; the last two fire the loaded bubble and step
 * the harness until it has landed and the next one is ready.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "CollimationLine.h"
#include "DotSprite.h"
#include "GamePerferences.h"
#include "field/FieldFixture.h"
#include "support/SoundRecorder.h"

using engine::Vec2;

namespace {
float diameter() { return GamePerferences::getBubbleShowDiameter(); }
} // namespace

TEST_F(FieldFixture, StraightUpShotHasNoBounceAndStopsAtTheNearestContact) {
    // Empty strings leave rows 0 to 2 without bubbles, so the yellow row 3 is the first thing a
    // shot from below meets.
    layOut({"", "", "", "yyyyyyyyyy"});
    float angle = 0;
    std::vector<Vec2> path = field()->calculateShotWay(angle);
    ASSERT_EQ(path.size(), 2u); // contact and landing: no bounce
    const Vec2 contact = path[0];
    EXPECT_FLOAT_EQ(contact.x, field()->getArrow()->getPositionX());
    Bubble* nearest = field()->getNearestBubble(contact);
    float gap = contact.distance(nearest->getFinalPosition());
    // The centres stay at least a diameter apart, so the bubbles don't overlap, and the shot may
    // stop about a point short of touching.
    EXPECT_GE(gap, diameter());
    EXPECT_LT(gap, diameter() + 1.01f);
    // The landing slot is the free one in the row under the yellow row, nearest the contact.
    EXPECT_NEAR(path[1].y, BubbleLine::slotCentre(4, 0).y, 0.01);
    EXPECT_EQ(angle, 0);
}

TEST_F(FieldFixture, AimsBeyondSeventyEightDegreesClamp) {
    const Vec2 arrow = field()->getArrow()->getPosition();
    // Angles are degrees from straight up, positive to the right: (1000, 1) lies at about 89.9 and
    // is held at 78, while (100, 100) gives 45.
    EXPECT_EQ(field()->aimAngleTo(arrow + Vec2(1000, 1)), 78);
    EXPECT_EQ(field()->aimAngleTo(arrow + Vec2(-1000, 1)), -78);
    EXPECT_NEAR(field()->aimAngleTo(arrow + Vec2(100, 100)), 45, 1e-3);
}

TEST_F(FieldFixture, SteepShotBouncesAlternatelyAndFliesOnWithTheLastLegsSign) {
    clearField();
    float angle = 70;
    std::vector<Vec2> path = field()->calculateShotWay(angle);
    ASSERT_GE(path.size(), 5u); // several bounces, the contact, the landing
    const std::size_t bounces = path.size() - 2;
    // The path follows the bubble's centre, which turns one radius before the wall.
    const float right = GamePerferences::getGameAreaRight() - GamePerferences::getBubbleShowRadius();
    const float left = GamePerferences::getGameAreaLeft() + GamePerferences::getBubbleShowRadius();
    for (std::size_t i = 0; i < bounces; ++i) {
        EXPECT_FLOAT_EQ(path[i].x, i % 2 == 0 ? right : left) << "bounce " << i;
        if (i > 0) {
            EXPECT_GT(path[i].y, path[i - 1].y);
        }
    }
    // Each bounce flips the sign: after three the shot flies at -70, after four at 70 again.
    EXPECT_EQ(angle, bounces % 2 == 0 ? 70 : -70);
    // Nothing on the field: the shot rises to the top and lands in row 0.
    EXPECT_NEAR(path.back().y, BubbleLine::slotCentre(0, 0).y, 0.01);
    // It stops within a point of the top limit.
    EXPECT_NEAR(path[bounces].y, GamePerferences::getGameAreaTop() - diameter() / 2, 1.0);
}

TEST_F(FieldFixture, AimingLineDrawsDotsFromTheThirdStepOnAndFadesThemIn) {
    CollimationLine* line = field()->getCollimationLine();
    const Vec2 start = line->getStartPoint();
    auto visibleDots = [line] {
        int count = 0;
        for (DotSprite* dot : line->getDots()) {
            count += dot->isVisible() ? 1 : 0;
        }
        return count;
    };
    // The second point takes the landing's place, and no dot is drawn for it. A leg of 150 points
    // is too short for a dot; 171 shows one.
    line->showWay({start + Vec2(0, 150), Vec2()});
    EXPECT_EQ(visibleDots(), 0);
    line->showWay({start + Vec2(0, 171), Vec2()});
    ASSERT_EQ(visibleDots(), 1);
    EXPECT_EQ(line->getDots().at(0)->getPosition(), start + Vec2(0, 171));

    line->showWay({start + Vec2(0, 1500), Vec2()});
    ASSERT_EQ(visibleDots(), 14);
    // Opacity climbs from 50 by 20 a dot: dot 5 has 50 + 5 × 20 = 150, dot 10 has 250, and dot 13
    // is still at 250.
    EXPECT_EQ(line->getDots().at(0)->getOpacity(), 50);
    EXPECT_EQ(line->getDots().at(5)->getOpacity(), 150);
    EXPECT_EQ(line->getDots().at(10)->getOpacity(), 250);
    EXPECT_EQ(line->getDots().at(13)->getOpacity(), 250);
    line->stopShowWay();
    EXPECT_EQ(visibleDots(), 0);
}

TEST_F(FieldFixture, ReleaseOutsideTheGameAreaFiresNothingAndAFiredShotLands) {
    layOut({"rr........"});
    Bubble* loaded = field()->getWaitBubble();
    field()->fireTo(Vec2(540, 100)); // below the game area
    EXPECT_EQ(field()->getRunningBubble(), nullptr);
    EXPECT_EQ(field()->getShootTimes(), 0);

    // With reds in slots 0 and 1, a red shot aimed at slot 2 can make three.
    loaded->resetBubbleType(BubbleType::Red);
    const Vec2 towards = BubbleLine::slotCentre(0, 2);
    field()->fireTo(towards);
    EXPECT_EQ(field()->getRunningBubble(), loaded);
    EXPECT_EQ(loaded->getStatus(), BubbleStatus::Flying);
    EXPECT_FALSE(field()->getEnableCreate());
    EXPECT_EQ(field()->getShootTimes(), 1);
    harness.advance(1.0f);
    EXPECT_EQ(field()->getRunningBubble(), nullptr);
    EXPECT_TRUE(field()->getEnableCreate());
    EXPECT_NE(field()->getWaitBubble(), nullptr);
}

// The field with every sound it plays written down.
class FieldSoundsTest : public FieldFixture {
protected:
    // Constructed before SetUp() runs, so it may hold sounds from the screen's start; the test
    // forgets them before each shot.
    SoundRecorder sounds;
};

TEST_F(FieldSoundsTest, AShotSoundsAsItLeavesAndOneOfTheThreeHitsWhenItComesToRest) {
    const std::vector<std::string> hits{"music/bubble_hit1.mp3", "music/bubble_hit2.mp3", "music/bubble_hit3.mp3"};
    std::set<std::string> heard;
    for (int shot = 0; shot < 12; ++shot) {
        // Otherwise earlier shots would stay up and a matching colour could burst, adding a third
        // sound.
        clearField();
        sounds.forget();
        field()->fireTo(field()->getArrow()->convertToWorldSpaceAR(engine::Vec2::ZERO) + engine::Vec2(0, 800));
        EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/bubble_shot.mp3"});
        // The limit ends the loop if the shot never comes to rest; the count of two sounds then
        // fails for want of the hit.
        for (int frame = 0; frame < 300 && field()->getRunningBubble() != nullptr; ++frame) {
            harness.step();
        }
        const std::vector<std::string> effects = sounds.effects();
        ASSERT_EQ(effects.size(), 2u) << "a bubble alone bursts nothing";
        EXPECT_NE(std::find(hits.begin(), hits.end(), effects[1]), hits.end()) << effects[1];
        heard.insert(effects[1]);
        harness.step(); // the next bubble is loaded
    }
    EXPECT_EQ(heard.size(), 3u) << "twelve landings all hit with fewer than the three sounds";
}
