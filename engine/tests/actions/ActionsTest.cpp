/*
 * Checks moves, easings, delays, repeats and callbacks by running them on nodes under the real
 * director. Each test builds a Stage, whose harness runs a scene with one node, then starts
 * actions and steps time by hand, so the results depend on counted frames and not on the clock.
 * The checks read node state, callback counters and the number of running actions.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A running scene with one node on it.
struct Stage {
    // Members are built in this order, so the director is set up before the scene and the node are
    // created.
    Harness harness;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    Stage() {
        // The node joins first, so it is already on the scene in the frame where runScene lets the
        // scene enter.
        scene->addChild(node);
        harness.runScene(scene);
    }
};

} // namespace

TEST(ActionsTest, TwoMoveByAtOnceAddUpAndEachMovesExactlyItsDelta) {
    Stage stage;
    stage.node->setPosition(100, 50);
    stage.node->runAction(MoveBy::create(0.5f, Vec2(30, -20)));
    stage.node->runAction(MoveBy::create(0.8f, Vec2(-7.5f, 40)));
    // Half a second and one spare frame take the first move past its end even if rounding leaves
    // it a hair short. Alone it would leave y at 50 - 20 = 30, so a larger y comes from the second
    // move.
    stage.harness.advance(0.5f);
    stage.harness.step();
    // the first has finished; the second is still under way
    EXPECT_GT(stage.node->getPositionY(), 30.0f);
    // About 1.02 s in all, beyond the second move's 0.8 s: x ends at 122.5 and y at 70.
    stage.harness.advance(0.5f);
    EXPECT_FLOAT_EQ(stage.node->getPositionX(), 100 + 30 - 7.5f);
    EXPECT_FLOAT_EQ(stage.node->getPositionY(), 50 - 20 + 40);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u);
}

TEST(ActionsTest, ElasticMoveOvershootsAndEndsExactlyOnItsTarget) {
    Stage stage;
    stage.node->setPosition(0, 0);
    stage.node->runAction(EaseElasticOut::create(MoveTo::create(1.0f, Vec2(93.333f, 79.333f)), 0.3f));
    float furthest = 0;
    // Seventy frames are about 1.17 s, enough to pass the 1 s duration. Looking after each frame
    // catches the peak, which the final position no longer shows.
    for (int frame = 0; frame < 70; ++frame) {
        stage.harness.step();
        furthest = std::max(furthest, stage.node->getPositionX());
    }
    EXPECT_GT(furthest, 93.333f); // the curve overshoots before it settles
    EXPECT_EQ(stage.node->getPosition(), Vec2(93.333f, 79.333f));

    stage.node->setPosition(10, 10);
    stage.node->runAction(EaseElasticOut::create(MoveBy::create(0.4f, Vec2(46.667f, 0)), 0.5f));
    stage.harness.advance(0.5f);
    EXPECT_FLOAT_EQ(stage.node->getPositionX(), 56.667f);
    // The ends are compared exactly: a decaying wave only approaches its limit, and a remainder at
    // time 1 would leave a move beside its target.
    EXPECT_EQ(EaseElasticOut::ease(0, 0.3f), 0.0f);
    EXPECT_EQ(EaseElasticOut::ease(1, 0.3f), 1.0f);
}

TEST(ActionsTest, DelayedCallFiresOnceAfterItsDelayAndNeverAfterRemovalWithCleanup) {
    Stage stage;
    int calls = 0;
    stage.node->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&calls] { ++calls; })}));
    stage.harness.advance(0.9f);
    EXPECT_EQ(calls, 0);
    // 0.9 + 0.2 = 1.1 s passes the 1 s delay; the further 2 s would show a second call.
    stage.harness.advance(0.2f);
    EXPECT_EQ(calls, 1);
    stage.harness.advance(2.0f);
    EXPECT_EQ(calls, 1);

    Node* doomed = Node::create();
    stage.scene->addChild(doomed);
    doomed->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&calls] { ++calls; })}));
    stage.harness.advance(0.5f);
    // Removed halfway through its delay. No reference is held here, so `doomed` must not be used
    // after this line.
    doomed->removeFromParentAndCleanup(true);
    stage.harness.advance(2.0f);
    EXPECT_EQ(calls, 1);
}

TEST(ActionsTest, PausedNodeFreezesItsActionsAndTimersOnlyAndContinuesWhereItStood) {
    Stage stage;
    RefPtr<Node> keep(stage.node); // the removal below would free it
    Node* other = Node::create();
    stage.scene->addChild(other);
    Node* child = Node::create();
    stage.node->addChild(child);

    // The delay uses up 0.5 s before the pause, which leaves 4.5 s for after the resume.
    stage.node->runAction(Sequence::create({DelayTime::create(5.0f), RemoveSelf::create()}));
    int ticks = 0, otherTicks = 0, childTicks = 0;
    stage.node->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
    other->schedule([&otherTicks](float) { ++otherTicks; }, 0.1f, "tick");
    child->schedule([&childTicks](float) { ++childTicks; }, 0.1f, "tick");

    stage.harness.advance(0.5f);
    stage.node->pause();
    int ticksAtPause = ticks, otherAtPause = otherTicks, childAtPause = childTicks;
    stage.harness.advance(10.0f);
    EXPECT_EQ(ticks, ticksAtPause);
    // Ten seconds hold about 100 ticks of 0.1 s; asking for 90 leaves room for rounding to whole
    // frames.
    EXPECT_GT(otherTicks, otherAtPause + 90);
    EXPECT_GT(childTicks, childAtPause + 90); // pause reaches the node alone
    EXPECT_EQ(stage.node->getParent(), stage.scene);

    stage.node->resume();
    // 0.5 + 4.4 = 4.9 s of running time, just short of the 5 s delay; the next 0.2 s crosses it.
    stage.harness.advance(4.4f);
    EXPECT_EQ(stage.node->getParent(), stage.scene);
    EXPECT_GT(ticks, ticksAtPause + 40);
    stage.harness.advance(0.2f);
    EXPECT_EQ(stage.node->getParent(), nullptr); // 4.5 s after the resume
}

TEST(ActionsTest, CompositesEndOnExactValues) {
    Stage stage;
    Node* n = stage.node;
    n->setPosition(0, 0);
    // Three rounds of 0.25 s take 0.75 s and the longest part of the Spawn 0.5 s, so everything is
    // over after 1 s.
    n->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3));
    n->runAction(
        Spawn::create({ScaleTo::create(0.5f, 2.0f, 0.5f), FadeTo::create(0.3f, 64), RotateBy::create(0.2f, 45)}));
    stage.harness.advance(1.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(n->getOpacity(), 64);
    EXPECT_EQ(n->getRotation(), 45);

    n->runAction(Sequence::create({FadeOut::create(0.2f), FadeIn::create(0.2f)}));
    // Reads the node at the seam of the two fades: 0.2 s is twelve frames, the whole length of the
    // first one.
    stage.harness.advance(0.2f);
    EXPECT_EQ(n->getOpacity(), 0);
    stage.harness.advance(0.2f);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST(ActionsTest, RepeatForeverCarriesTimeAcrossRestartsAndStopsByTag) {
    Stage stage;
    Action* spin = stage.node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    spin->setTag(3);
    // Five frames of half a second make 2.5 s, which at 90 degrees a second is 225. Time lost at a
    // restart would give a smaller angle.
    stage.harness.stepFrames(5, 0.5f);
    EXPECT_NEAR(stage.node->getRotation(), 225, 1e-3);
    EXPECT_EQ(stage.node->getActionByTag(3), spin);
    stage.node->stopActionByTag(3);
    stage.harness.step(0.5f);
    EXPECT_NEAR(stage.node->getRotation(), 225, 1e-3);
    EXPECT_EQ(stage.node->getActionByTag(3), nullptr);
}

TEST(ActionsTest, ActionThatRemovesItsNodeEndsTheSequenceSafely) {
    Stage stage;
    int after = 0;
    Node* node = Node::create();
    stage.scene->addChild(node);
    // The test keeps no reference to this node, so the sequence must cope with losing its target
    // in the middle. The one child left at the end is the Stage's own node.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&after] { ++after; })}));
    stage.harness.advance(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(stage.scene->getChildrenCount(), 1u);
}

TEST(ActionsTest, ActionsStoppedWhileActionsStepStopAtOnceAndActionsStartedThenWaitForTheNextFrame) {
    Stage stage;
    Node* other = Node::create();
    stage.scene->addChild(other);
    // A count the test cannot otherwise produce, so finding 0 later also proves that the callback
    // ran.
    std::size_t othersLeft = 99;
    // The call comes first in the frame, before `other`'s move has had its turn.
    stage.node->runAction(CallFunc::create([&] {
        other->stopAllActions();
        othersLeft = other->getNumberOfRunningActions();
        other->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    }));
    other->runAction(MoveBy::create(1.0f, Vec2(0, 60)));
    stage.harness.step();
    EXPECT_EQ(othersLeft, 0u);
    EXPECT_EQ(other->getPosition(), Vec2::ZERO); // the stopped move never stepped, the new one not yet
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u);
    stage.harness.step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 1.0f); // 60 points a second, a sixtieth of a second
    EXPECT_EQ(other->getPositionY(), 0.0f);
}
