/*
 * Ties a physics fixture to a heap-allocated record and, when the body goes, marks that record and
 * cuts the tie.
 */
#include "Box2dBodyData.h"

#include <box2d/box2d.h>

#include "SceneManager.h"

void Box2dBodyData::attachNewRecord(b2FixtureDef& fixture, BodyType bodyType) {
    auto* record = new Box2dBodyData(bodyType);
    if (SceneManager* scene = SceneManager::sharedSceneManager()) {
        scene->addB2Userdata(record);
    }
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(record);
}

void Box2dBodyData::destroyBody(b2Body* body) {
    // The fixtures are walked first, because DestroyBody frees them together with the body.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (auto* record = reinterpret_cast<Box2dBodyData*>(fixture->GetUserData().pointer)) {
            record->setWaitDestory(true);
        }
        fixture->GetUserData().pointer = 0;
    }
    body->GetWorld()->DestroyBody(body);
}
