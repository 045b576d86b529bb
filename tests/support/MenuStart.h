#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "screens/MainMenuScene.h"

// The main menu on show, or null.
inline MainMenuScene* runningMainMenu() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<MainMenuScene*>(scene->getChildByTag(0)) : nullptr;
}

// The launch shows the main menu; its start button begins a round, which is on show after
// `nextFrame` has run once.
inline void startRoundFromMainMenu(const std::function<void()>& nextFrame) {
    nextFrame();
    MainMenuScene* menu = runningMainMenu();
    ASSERT_NE(menu, nullptr) << "the launch shows the main menu";
    menu->menuCallBack(menu->getStartMenu()->getChildren().front());
    nextFrame();
}
