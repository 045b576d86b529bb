/*
 * Builds a Box2D world without gravity and the bubble controller, then steps the world and copies
 * the positions of dynamic splash bodies to their sprites. Stepping starts when the enter
 * transition ends. Fixture records handed to addB2Userdata wait in one list: a sweep each second
 * deletes the flagged ones, and the destructor deletes the rest.
 */
#include "SceneManager.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Box2dBodyData.h"
#include "Bubble.h"
#include "BubbleManager.h"
#include "BubbleSplash.h"

using namespace engine;

SceneManager::RunState& SceneManager::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 10;
} // namespace

SceneManager* SceneManager::create() {
    return createAutoreleased(new SceneManager, [](SceneManager* layer) { return layer->init(); });
}

SceneManager* SceneManager::sharedSceneManager() { return run()._sceneManager; }

bool SceneManager::init() {
    if (!GameCommonLayer::init()) {
        return false;
    }
    // Registered, and given its world, before the controller is created, so both can already be
    // reached through sharedSceneManager from inside BubbleManager::create.
    run()._sceneManager = this;
    initBox2dWorld();
    _bubbleManager = BubbleManager::create();
    if (_bubbleManager == nullptr) {
        return false;
    }
    addChild(_bubbleManager);
    return true;
}

SceneManager::~SceneManager() {
    // Bodies go before the world, records after their bodies.
    if (_bubbleManager) {
        _bubbleManager->clearAllBubblesPhysicsBody();
    }
    releaseRemainingBodies();
    for (Box2dBodyData* record : _userDataList) {
        delete record;
    }
    _userDataList.clear();
    delete _world;
    _world = nullptr;
    // Another layer may have registered itself since, as when one scene replaces another; its
    // pointer must survive the end of this one.
    if (run()._sceneManager == this) {
        run()._sceneManager = nullptr;
    }
}

void SceneManager::releaseRemainingBodies() {
    if (_world == nullptr) {
        return;
    }
    // Bubbles and splashes kept alive outside the field (by a running action, say) must not
    // keep a body into a world that is gone.
    std::vector<Node*> owners;
    for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
        // Owners are gathered before any of them drops its body, because a body destroyed during
        // the walk would leave GetNext reading freed memory. The user data must have been stored
        // as a Node pointer, or be zero: reinterpret_cast adjusts nothing.
        owners.push_back(reinterpret_cast<Node*>(body->GetUserData().pointer));
    }
    for (Node* owner : owners) {
        if (auto* bubble = dynamic_cast<Bubble*>(owner)) {
            bubble->removeB2body();
        } else if (auto* splash = dynamic_cast<BubbleSplash*>(owner)) {
            splash->removePhysicsBody();
        }
    }
}

void SceneManager::initBox2dWorld() {
    _world = new b2World(b2Vec2(0, 0));
    _world->SetAllowSleeping(true);
    _world->SetContinuousPhysics(true);
    // Every step ends by clearing the forces; a second pass over the bodies would find none.
    _world->SetAutoClearForces(true);
}

void SceneManager::onEnterTransitionDidFinish() {
    GameCommonLayer::onEnterTransitionDidFinish();
    schedule([this](float dt) { b2step(dt); }, "b2step");
    schedule([this](float dt) { checkClearWaste(dt); }, 1.0f, "checkClearWaste");
}

void SceneManager::b2step(float dt) {
    if (_world == nullptr) {
        return;
    }
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody) {
            continue; // a bubble's body follows its node
        }
        auto* node = reinterpret_cast<Node*>(body->GetUserData().pointer);
        if (auto* splash = dynamic_cast<BubbleSplash*>(node)) {
            b2Vec2 p = body->GetPosition();
            // Bodies are placed in metres, sprites in points. If kPointsPerMetre were 32, a body
            // at (2, 3) would put its sprite at (64, 96).
            splash->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        }
    }
}

// Add a record once only; a second entry would be deleted twice.
void SceneManager::addB2Userdata(Box2dBodyData* record) { _userDataList.push_back(record); }

void SceneManager::checkClearWaste(float) {
    // Kept records move to the front in their old order: A, B (flagged), C becomes A, C, B, and B
    // is deleted. std::remove_if would not do, since it leaves the tail unspecified and the
    // pointers to delete could be lost. A record may be flagged only when no fixture refers to it
    // any more.
    auto firstWaiting = std::stable_partition(_userDataList.begin(), _userDataList.end(),
                                              [](const Box2dBodyData* r) { return !r->getWaitDestory(); });
    for (auto it = firstWaiting; it != _userDataList.end(); ++it) {
        delete *it;
    }
    _userDataList.erase(firstWaiting, _userDataList.end());
}
