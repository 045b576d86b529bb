/*
 * Follows the splashes that bursting bubbles throw off, and the Box2D bodies and user data records
 * that SceneManager keeps for them. A splash starts moving once it is handed to
 * addToWaitDisappear(); while it flies it nudges the bubbles it meets and remembers them in its
 * own list. The later tests check that bodies and records go, both when a splash ends by itself
 * and when the whole scene is replaced in mid-flight.
 */
#include <box2d/box2d.h>

#include "BubbleSplash.h"
#include "GamePerferences.h"
#include "engine/app/Director.h"
#include "field/FieldFixture.h"

using engine::Vec2;

TEST_F(FieldFixture, RestingBubbleIsNudgedOncePerSplashShakingOrDisappearingOnesNever) {
    layOut({"r...g....b"});
    Bubble* resting = field()->getBubbleAtIndex(0, 0);
    Bubble* shaking = field()->getBubbleAtIndex(0, 4);
    Bubble* leaving = field()->getBubbleAtIndex(0, 9);
    shaking->shaking();
    harness.step();
    // The number of actions while shaking is the yardstick below: a nudge on top would raise it.
    const std::size_t shakingActions = shaking->getNumberOfRunningActions();

    auto throwAt = [this](Bubble* target) {
        // Starts five points below and to the left of the target and heads up and right, straight
        // at it. The returned reference keeps the splash readable even after the field drops it.
        BubbleSplash* splash = BubbleSplash::create(BubbleType::Blue, target->getPosition() + Vec2(-5, -5), Vec2(1, 1));
        field()->addToWaitDisappear(splash);
        return engine::RefPtr<BubbleSplash>(splash);
    };
    auto first = throwAt(resting);
    harness.stepFrames(3);
    EXPECT_EQ(first->getHitBubbles().size(), 1u);
    EXPECT_EQ(resting->getNumberOfRunningActions(), 1u); // the nudge out and back
    harness.stepFrames(10);
    EXPECT_EQ(first->getHitBubbles().size(), 1u); // never twice by one splash

    auto second = throwAt(resting);
    harness.step();
    // The list of hits belongs to the splash, so a second splash may nudge the same bubble again.
    EXPECT_EQ(second->getHitBubbles().size(), 1u);

    auto atShaking = throwAt(shaking);
    harness.step();
    // At most, not equal, because part of the shake may have ended in the meantime.
    EXPECT_LE(shaking->getNumberOfRunningActions(), shakingActions);

    leaving->disappearParent(0);
    auto atLeaving = throwAt(leaving);
    harness.step();
    EXPECT_FALSE(atLeaving->getHitBubbles().contains(leaving));
}

TEST_F(FieldFixture, LeavingWithSplashesInFlightDestroysBodiesBeforeTheWorld) {
    layOut({"rrr.......", "bbb.......", "....g....."});
    // A bubble someone still holds after it left its row keeps its body until the world goes.
    engine::RefPtr<Bubble> stray(field()->getBubbleAtIndex(2, 4));
    field()->getBubbleLines().at(2)->removeBubbleIndex(4);
    ASSERT_NE(stray->getb2Body(), nullptr);
    field()->getBubbleAtIndex(0, 2)->checkDisappear();
    harness.stepFrames(5);
    SceneManager* physics = SceneManager::sharedSceneManager();
    int splashBodies = 0;
    for (b2Body* body = physics->getb2World()->GetBodyList(); body; body = body->GetNext()) {
        // Dynamic bodies are the splashes; bodies of other types in the world are passed over.
        splashBodies += body->GetType() == b2_dynamicBody ? 1 : 0;
    }
    EXPECT_EQ(splashBodies, 24); // four from each of the six bubbles that went
    EXPECT_GT(physics->getUserDataCount(), 0u);

    // A new scene replaces the game: the field, its world and every record go.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    harness.step();
    EXPECT_EQ(SceneManager::sharedSceneManager(), nullptr);
    EXPECT_EQ(GameScene::sharedGameScene(), nullptr);
    // Destroying a Box2D world frees its bodies, so a bubble that outlives the world must have its
    // pointer cleared or it would dangle.
    EXPECT_EQ(stray->getb2Body(), nullptr);
}

TEST_F(FieldFixture, SplashesDriftWithoutGravityAndTheirRecordsAreClearedWithinASecond) {
    clearField();
    harness.advance(1.1f); // the cleared bubbles' records go
    SceneManager* physics = SceneManager::sharedSceneManager();
    // Taken after the old records have gone; otherwise their removal would upset the comparison at
    // the end.
    const std::size_t records = physics->getUserDataCount();
    Vec2 start(540, 900);
    auto splash = engine::RefPtr<BubbleSplash>(BubbleSplash::create(BubbleType::Green, start, Vec2(1, 1)));
    field()->addToWaitDisappear(splash.get());
    EXPECT_EQ(physics->getUserDataCount(), records + 1);
    harness.stepFrames(10);
    EXPECT_GT(splash->getPositionX(), start.x);
    EXPECT_GT(splash->getPositionY(), start.y); // up and right, as thrown: no falling
    harness.advance(2.0f);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_EQ(splash->getBody(), nullptr);
    EXPECT_EQ(physics->getUserDataCount(), records);
}
