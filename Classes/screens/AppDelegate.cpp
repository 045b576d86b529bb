#include "screens/AppDelegate.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "platform/Helper.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"

using namespace engine;

namespace {
constexpr float kLandscapeScale = 0.7f;
}

void AppDelegate::initGLContextAttrs() { GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = GLView::create("My Game");
        director->setOpenGLView(view);
    }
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
