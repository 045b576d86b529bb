/*
 * Answers a request for the main menu with a newly made game scene.
 */
#include "screens/ScreenFlow.h"

#include "screens/GameScene.h"

engine::Scene* ScreenFlow::createMainMenuScene() { return GameScene::createScene(); }
