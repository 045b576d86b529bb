#pragma once

#include <functional>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

// A running screen whose layer claims, by draw order, every touch that reaches it: what a
// panel lets through shows up in `touches`.
struct ClaimingScreen {
    explicit ClaimingScreen(engine::testing::Harness& harness, std::function<void()> heard = {})
        : _heard(std::move(heard)) {
        auto* scene = engine::Scene::create();
        layer = engine::Layer::create();
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            if (_heard) {
                _heard();
            }
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, layer);
        scene->addChild(layer);
        harness.runScene(scene);
    }
    ClaimingScreen(const ClaimingScreen&) = delete;
    ClaimingScreen& operator=(const ClaimingScreen&) = delete;

    engine::Layer* layer = nullptr;
    int touches = 0;

private:
    std::function<void()> _heard;
};
