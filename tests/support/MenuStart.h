#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "screens/MainMenuScene.h"
#include "screens/OurADScene.h"

// The main menu on show, or null.
inline MainMenuScene* runningMainMenu() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<MainMenuScene*>(scene->getChildByTag(0)) : nullptr;
}

// Steps 1/60 s frames with `nextFrame` through the two seconds of the logo and, where one is
// due, a house ad the player says "no" to, until the main menu is on show.
inline void passLogoToMainMenu(const std::function<void()>& nextFrame) {
    for (int frame = 0; frame < 5 * 60 && runningMainMenu() == nullptr; ++frame) {
        OurADScene* houseAd = OurADScene::getInstance();
        if (houseAd != nullptr && houseAd->getADType() != 0 && houseAd->isVisible()) {
            houseAd->closeOurFullAD();
        }
        nextFrame();
    }
}

// The launch leads to the main menu; its start button begins a round, which is on show after
// `nextFrame` has run once more.
inline void startRoundFromMainMenu(const std::function<void()>& nextFrame) {
    passLogoToMainMenu(nextFrame);
    MainMenuScene* menu = runningMainMenu();
    ASSERT_NE(menu, nullptr) << "the launch leads to the main menu";
    menu->menuCallBack(menu->getStartMenu()->getChildren().front());
    nextFrame();
}
