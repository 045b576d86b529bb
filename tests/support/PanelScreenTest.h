#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/GameTest.h"

// A running screen layer that panels open on, with the services recorded and a listener under
// everything that counts the touches reaching the screen.
class PanelScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        screen = engine::Layer::create();
        scene->addChild(screen);
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, screen);
        harness.runScene(scene);
    }

    // A tap at the middle of `node`'s box on screen.
    void tapCentreOf(const engine::Node* node) {
        const engine::Rect box = node->getNodeToWorldTransform().apply(
            engine::Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
        tapAt(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    void tapAt(engine::Vec2 designPoint) {
        harness.tap(harness.screenPointOf(designPoint));
        harness.step(0);
    }

    RecordingHost host;
    engine::testing::Harness harness;
    engine::Layer* screen = nullptr;
    int touchesBelow = 0;
};
