/*
 * Makes the scene first and attaches the screen only if there is one.
 */
#include "screens/ScreenScene.h"

#include "engine/scene/Scene.h"

engine::Scene* ScreenScene::create(engine::Node* screen) {
    engine::Scene* scene = engine::Scene::create();
    if (screen != nullptr) {
        scene->addChild(screen, 0, kScreenTag);
    }
    return scene;
}
