/*
 * Drives the slide manager with two plain nodes as panels and steps time by hand, comparing
 * positions, the current panel and the panel stack. Opening a panel over another first sends the
 * shown one back to its waiting place, then brings the new one in; closing reverses this and runs
 * the completion action in between. A change between two panels therefore takes two slides one
 * after the other, which is why many checks advance by twice kSlide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyUtils/SlideInOutManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using engine::Vec2;

namespace {

// Panels wait above the screen and rest in its middle, as the screens place them.
const Vec2 kWaitingA(540, 2500), kWaitingB(540, 2700);
const Vec2 kRest(540, 960);
// A little more than one slide of 0.3 s, in whole frames.
constexpr float kSlide = 0.3f + 0.02f;

// The manager and both panels are children of the scene, and the pointers here do not own them. A
// test that removes a panel and still uses it must hold its own reference.
class SlideInOutManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* scene = engine::Scene::create();
        manager = SlideInOutManager::create();
        scene->addChild(manager);
        a = addPanel(scene, kWaitingA);
        b = addPanel(scene, kWaitingB);
        harness.runScene(scene);
    }
    static engine::Node* addPanel(engine::Scene* scene, Vec2 waiting) {
        auto* panel = engine::Node::create();
        panel->setPosition(waiting);
        scene->addChild(panel);
        return panel;
    }
    // A completion action that notes where both panels stood when it ran.
    engine::CallFunc* noteWhenDone(const std::string& name) {
        // The positions are read when the action runs, not when it is created, so they show the
        // order of the slides. The name is captured by copy because the action outlives this call.
        return engine::CallFunc::create([this, name] { done.push_back({name, a->getPosition(), b->getPosition()}); });
    }

    // Holds positions by value, so panels that move on later do not alter the record.
    struct Done {
        std::string name;
        Vec2 a, b;
    };
    engine::testing::Harness harness;
    SlideInOutManager* manager = nullptr;
    engine::Node* a = nullptr;
    engine::Node* b = nullptr;
    std::vector<Done> done;
};

} // namespace

TEST_F(SlideInOutManagerTest, APanelOpenedOverAnotherWaitsForItAndClosingBringsItBack) {
    manager->slideIn(a, kRest);
    EXPECT_EQ(manager->getCurrentPanel(), a);
    harness.advance(kSlide);
    EXPECT_EQ(a->getPosition(), kRest);

    manager->slideIn(b, kRest);
    // Half of A's slide out: A is already above its rest, while B has not started.
    harness.advance(0.15f);
    EXPECT_GT(a->getPosition().y, kRest.y) << "A leaves at once";
    EXPECT_EQ(b->getPosition(), kWaitingB) << "B waits until A has left";
    // Completes 0.32 s since B was opened, enough for A to leave but not for B to arrive; B needs
    // the further kSlide below.
    harness.advance(kSlide - 0.15f);
    EXPECT_EQ(a->getPosition(), kWaitingA);
    EXPECT_EQ(manager->getCurrentPanel(), b);
    harness.advance(kSlide);
    EXPECT_EQ(b->getPosition(), kRest);
    // The covered panel stays in the stack, which is how closing B can bring A back.
    EXPECT_EQ(manager->getPanelStack().size(), 2u);

    manager->slideOut(b, noteWhenDone("B"));
    harness.advance(kSlide);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].b, kWaitingB) << "B's action runs once B is back at its waiting place";
    EXPECT_EQ(done[0].a, kWaitingA) << "and before A returns";
    EXPECT_EQ(manager->getCurrentPanel(), a);
    harness.advance(kSlide);
    EXPECT_EQ(a->getPosition(), kRest);
    EXPECT_EQ(manager->getPanelStack().size(), 1u);
}

TEST_F(SlideInOutManagerTest, ClosingTheOnlyPanelRunsItsActionOnceAndLeavesNoneShown) {
    manager->slideIn(a, kRest);
    harness.advance(kSlide);
    manager->slideOut(a, noteWhenDone("A"));
    harness.advance(kSlide);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].a, kWaitingA);
    EXPECT_EQ(manager->getCurrentPanel(), nullptr);
    EXPECT_TRUE(manager->getPanelStack().empty());

    // With nothing shown, the call just logs: the panel stays put and the new action is dropped,
    // so the count remains one.
    manager->slideOut(a, noteWhenDone("A again"));
    harness.advance(kSlide);
    EXPECT_TRUE(harness.log().contains("error : slide out not not in screen !"));
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(a->getPosition(), kWaitingA);
}

TEST_F(SlideInOutManagerTest, OnlyTheShownPanelMaySlideOut) {
    manager->slideIn(a, kRest);
    manager->slideIn(b, kRest);
    // Both panels were opened without time passing between the calls, so this leaves room for A to
    // give way and B to come in.
    harness.advance(2 * kSlide);
    // A is in the stack but covered. The refusal must leave both panels where they are and must
    // not run the action.
    manager->slideOut(a, noteWhenDone("A"));
    harness.advance(kSlide);
    EXPECT_TRUE(harness.log().contains("error : slide out not not in screen !"));
    EXPECT_EQ(b->getPosition(), kRest);
    EXPECT_EQ(a->getPosition(), kWaitingA);
    EXPECT_TRUE(done.empty());
}

TEST_F(SlideInOutManagerTest, ASecondSlideInKeepsTheFirstPositions) {
    manager->slideIn(a, kRest);
    // A is now near y = 2500 - 770 = 1730. If the second slideIn took that as the waiting place,
    // the later slideOut would stop there, in view, instead of at 2500.
    harness.advance(0.15f);
    // Opened again half way in, at another place.
    manager->slideIn(a, Vec2(100, 100));
    harness.advance(kSlide);
    EXPECT_EQ(a->getPosition(), kRest);
    EXPECT_EQ(manager->getPanelStack().size(), 1u);
    // A null action is allowed and simply means nothing runs at the end.
    manager->slideOut(a, nullptr);
    harness.advance(kSlide);
    EXPECT_EQ(a->getPosition(), kWaitingA) << "its waiting place is where it first started";

    // A covered panel opened again comes back to the top with its first positions.
    manager->slideIn(a, kRest);
    harness.advance(kSlide);
    manager->slideIn(b, kRest);
    harness.advance(2 * kSlide);
    // B has to leave before A returns, hence two slides. The stack must still hold two entries: A
    // moves to the top and is not added a second time.
    manager->slideIn(a, Vec2(100, 100));
    harness.advance(2 * kSlide);
    EXPECT_EQ(a->getPosition(), kRest);
    EXPECT_EQ(b->getPosition(), kWaitingB);
    EXPECT_EQ(manager->getPanelStack().size(), 2u);
    // B now lies beneath A, so closing A brings B back, the reverse of how they were first opened.
    manager->slideOut(a, noteWhenDone("A"));
    harness.advance(2 * kSlide);
    EXPECT_EQ(a->getPosition(), kWaitingA);
    EXPECT_EQ(b->getPosition(), kRest);
}

TEST_F(SlideInOutManagerTest, ACompletionActionMayRemoveThePanelAndOpenTheNext) {
    // removeFromParent drops the scene's hold on the panel; without this reference, the getParent
    // check at the end could touch a destroyed node.
    engine::RefPtr<engine::Node> keepA(a);
    manager->slideIn(a, kRest);
    harness.advance(kSlide);
    // The action calls back into the manager while it is finishing A's slide, so slideIn must work
    // from inside a completion action even though the closed panel has already left the scene.
    manager->slideOut(a, engine::CallFunc::create([this] {
                          a->removeFromParent();
                          manager->slideIn(b, kRest);
                      }));
    harness.advance(2 * kSlide);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getPosition(), kRest);
    EXPECT_EQ(manager->getCurrentPanel(), b);
}

TEST_F(SlideInOutManagerTest, ASlideIsAStraightMoveOfThreeTenthsOfASecond) {
    manager->slideIn(a, kRest);
    // The way is 2500 - 960 = 1540 units. After 0.1 s a third is done, so y is about 1986.7; at
    // 0.25 s a sixth is left, about 1216.7. The last point lies past the end, where the panel must
    // stay at rest.
    const struct {
        float at; // seconds after the start
        float y;
    } path[] = {{0.1f, 2500 - 1540.0f / 3}, {0.2f, 2500 - 1540.0f * 2 / 3}, {0.25f, 960 + 1540.0f / 6}, {0.32f, 960}};
    float now = 0;
    for (const auto& point : path) {
        // Time adds up in the harness, so each step advances by the difference from the previous
        // point: 0.1, 0.1, 0.05 and 0.07 s.
        harness.advance(point.at - now);
        now = point.at;
        // At roughly 5133 units a second, a tolerance of 2 is about 0.4 ms of movement: room for
        // rounding, but not for an eased curve.
        EXPECT_NEAR(a->getPosition().y, point.y, 2) << point.at;
    }
}
