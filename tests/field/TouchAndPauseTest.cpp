/*
 * Checks which touches the field obeys and what a pause reaches. Touches go in as screen points
 * through the harness, so field or world positions are converted first. What a touch does is
 * settled by where it begins and by the state of the game: on the next bubble it swaps, in the
 * field it aims and then fires on release, and before the start or after game over it does
 * nothing. The last but one test pauses the physics layer and compares positions and times before
 * and after.
 */
#include "BubbleSplash.h"
#include "engine/scene/Sprite.h"
#include "field/FieldFixture.h"

using engine::Vec2;

TEST_F(FieldFixture, TouchOnTheNextBubbleSwapsColoursAndNeitherAimsNorFires) {
    Bubble* loaded = field()->getWaitBubble();
    Bubble* next = field()->getNextBubble();
    loaded->resetBubbleType(BubbleType::Red);
    next->resetBubbleType(BubbleType::Green);
    const float aimBefore = field()->getArrow()->getRotation();

    const Vec2 onNext = harness.screenPointOf(field()->convertToWorldSpace(next->getPosition()));
    harness.touchBegin(onNext);
    harness.touchMove(harness.screenPointOf(Vec2(300, 1200))); // into the field: still no aiming
    harness.touchEnd(harness.screenPointOf(Vec2(300, 1200)));
    // The two bubbles stay where they are and trade colours, so the loaded one is still the bubble
    // that flies below.
    EXPECT_EQ(loaded->getBubbleType(), BubbleType::Green);
    EXPECT_EQ(next->getBubbleType(), BubbleType::Red);
    EXPECT_EQ(field()->getArrow()->getRotation(), aimBefore);
    EXPECT_EQ(field()->getRunningBubble(), nullptr);
    EXPECT_EQ(field()->getShootTimes(), 0);

    // A touch in the field aims; lifting it fires.
    harness.touchBegin(harness.screenPointOf(Vec2(900, 1400)));
    EXPECT_GT(field()->getArrow()->getRotation(), 0);
    harness.touchEnd(harness.screenPointOf(Vec2(900, 1400)));
    EXPECT_EQ(field()->getRunningBubble(), loaded);
}

TEST_F(FieldFixture, NoTouchCountsBeforeTheCountdownEndsOrAfterGameOver) {
    game()->setGameStart(false);
    harness.tap(harness.screenPointOf(Vec2(540, 1400)));
    EXPECT_EQ(field()->getShootTimes(), 0);
    game()->setGameStart(true);
    game()->showGameOver();
    harness.tap(harness.screenPointOf(Vec2(540, 1400)));
    EXPECT_EQ(field()->getShootTimes(), 0);
    // The row timer must stand still after game over as well, or rows would go on arriving behind
    // the result.
    const float elapsed = field()->getRowElapsed();
    harness.advance(1.0f);
    EXPECT_EQ(field()->getRowElapsed(), elapsed);
}

TEST_F(FieldFixture, PausingThePhysicsLayerFreezesTheWholeFieldAndResumingRestartsIt) {
    layOut({"rpibygrpib", "ygrpibygrp"});
    Bubble* bubble = field()->getBubbleAtIndex(1, 3);
    bubble->shaking();
    auto* splash = BubbleSplash::create(BubbleType::Blue, Vec2(540, 900), Vec2(1, 1));
    field()->addToWaitDisappear(splash);
    // Holds the splash so that its position can be read after the field may have dropped it.
    engine::RefPtr<BubbleSplash> keep(splash);
    // A plain sprite's own children are not reached by the pause of its parent.
    engine::Sprite* plain = engine::Sprite::create("countDown/dian.png");
    engine::Node* plainChild = engine::Node::create();
    plain->addChild(plainChild);
    field()->getWasteLayer()->addChild(plain);
    int plainChildTicks = 0;
    plainChild->schedule([&plainChildTicks](float) { ++plainChildTicks; }, "tick");
    harness.step();

    SceneManager* physics = SceneManager::sharedSceneManager();
    physics->pause();
    const Vec2 bubbleAt = bubble->getPosition();
    const Vec2 splashAt = splash->getPosition();
    const float elapsed = field()->getRowElapsed();
    // All values are taken after the pause, with no frame in between, so any difference later is
    // movement during it.
    const int ticks = plainChildTicks;
    harness.advance(0.5f);
    EXPECT_EQ(bubble->getPosition(), bubbleAt);
    EXPECT_EQ(splash->getPosition(), splashAt);
    EXPECT_EQ(field()->getRowElapsed(), elapsed);
    // More than 20 ticks in half a second shows that the child ran on while its parent stood
    // still.
    EXPECT_GT(plainChildTicks, ticks + 20);

    physics->resume();
    harness.advance(0.1f);
    EXPECT_NE(bubble->getPosition(), bubbleAt);
    EXPECT_NE(splash->getPosition(), splashAt);
    EXPECT_GT(field()->getRowElapsed(), elapsed);
}

TEST_F(FieldFixture, ATouchThatOutlivesTheGameNeitherAimsNorFires) {
    harness.touchBegin(harness.screenPointOf(Vec2(900, 1400)));
    // Read after the touch began, since that alone already turned the arrow. From here neither the
    // move nor the release may change it.
    const float aim = field()->getArrow()->getRotation();
    game()->showGameOver(); // an 18th row arrived under the finger
    harness.touchMove(harness.screenPointOf(Vec2(200, 1400)));
    harness.touchEnd(harness.screenPointOf(Vec2(200, 1400)));
    EXPECT_EQ(field()->getArrow()->getRotation(), aim);
    EXPECT_EQ(field()->getRunningBubble(), nullptr);
    EXPECT_EQ(field()->getShootTimes(), 0);
}
