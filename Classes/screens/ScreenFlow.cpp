#include "screens/ScreenFlow.h"

#include "screens/MainMenuScene.h"

engine::Scene* ScreenFlow::createMainMenuScene() { return MainMenuScene::createScene(); }
