#pragma once

#include "engine/scene/Scene.h"

/// An empty scene holding `layer` at z-order 0 and tag 0, where code that needs the current
/// screen looks for it; a failed layer (null) leaves the scene empty.
inline engine::Scene* createScreenScene(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer != nullptr) {
        scene->addChild(layer, 0, 0);
    }
    return scene;
}
