/*
 * Creates autoreleased scenes and turns each into a screen container during init.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased(new Scene, [](Scene* scene) { return scene->init(); });
}

bool Scene::init() {
    becomeScreenContainer();
    return true;
}

} // namespace engine
