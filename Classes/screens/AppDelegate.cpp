#include "screens/AppDelegate.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "platform/Helper.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"

using namespace engine;

namespace {
constexpr float kLandscapeScale = 0.7f;

// Screen shapes (width / height) the layouts are made for; a window of another shape shows
// the nearest of them centred.
constexpr float kNarrowestPortrait = 9.0f / 21;
constexpr float kWidestPortrait = 3.0f / 4;
// Beyond 16:9 the no-border fit would crop the landscape column's height, and with it rows.
constexpr float kNarrowestLandscape = 4.0f / 3;
constexpr float kWidestLandscape = 16.0f / 9;

void fitToTheWindowShape(GLView* view) {
    if (Helper::getIsHorizontallyScreen()) {
        // The landscape column stands on black, and so do the margins.
        view->setSupportedAspectRatios(kNarrowestLandscape, kWidestLandscape);
        return;
    }
    view->setSupportedAspectRatios(kNarrowestPortrait, kWidestPortrait);
    Director* director = Director::getInstance();
    director->getWindowBackdrop().setPicture(director->getTextureCache()->addImage("titleScreen/background.png"));
}
} // namespace

void AppDelegate::initGLContextAttrs() { GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = GLView::create("My Game");
        director->setOpenGLView(view);
    }
    fitToTheWindowShape(view);
    if (Helper::getIsHorizontallyScreen()) {
        view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::NO_BORDER);
        Helper::setHorizontallyScale(kLandscapeScale);
        log("horizontal screen scale : %f", Helper::getHorizontallyScale());
    } else {
        view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(createFirstScene());
    return true;
}

// The logo scene, which leads to the main menu, is not built yet: the launch goes straight
// to the menu.
Scene* AppDelegate::createFirstScene() { return MainMenuScene::createScene(); }

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    // Refills that fell due while the game was away are credited now.
    if (director->getNotificationNode()) {
        NotificationShop::getInstance()->applicationWillEnterForeground();
    }
}
