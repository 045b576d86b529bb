#include "screens/AppDelegate.h"

#include "MyUtils/Common.h"
#include "MyUtils/SaveFailureNotice.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "platform/Helper.h"
#include "platform/NotificationHelper.h"
#include "screens/GameScene.h"
#include "screens/LogoScene.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"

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
// Fills the margins of a portrait window of another shape.
constexpr const char* kBackdropPicture = "titleScreen/background.png";

void fitToTheWindowShape(GLView* view) {
    if (Helper::getIsHorizontallyScreen()) {
        // The landscape column stands on black, and so do the margins.
        view->setSupportedAspectRatios(kNarrowestLandscape, kWidestLandscape);
        return;
    }
    view->setSupportedAspectRatios(kNarrowestPortrait, kWidestPortrait);
    Director* director = Director::getInstance();
    director->getWindowBackdrop().setPicture(director->getTextureCache()->addImage(kBackdropPicture));
}
} // namespace

AppDelegate::AppDelegate() { Settings::setWriteFailureObserver(&SaveFailureNotice::report); }

AppDelegate::~AppDelegate() { Settings::setWriteFailureObserver(nullptr); }

void AppDelegate::initGLContextAttrs() { GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8}); }

void AppDelegate::applicationWillLaunch() {
    // Decoding them is most of the launch; they decode while the host opens the window, and
    // the launch takes them from the decoders instead of decoding them again.
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->addImageAsync(LogoScene::kSplashPicture, {});
    if (!Helper::getIsHorizontallyScreen()) {
        textures->addImageAsync(kBackdropPicture, {});
    }
}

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
    director->runWithScene(LogoScene::createScene());
    // The menu follows the logo, or the house ad: what it shows first decodes meanwhile.
    MainMenuScene::preloadPictures();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    log("application Did Enter Background");
    TextureCache* textures = director->getTextureCache();
    textures->removeUnusedTextures();
    textures->unbindAllImageAsync();
    NotificationHelper::notification();
    // Before the logo has ended there is no stay to measure a house ad against.
    if (LogoScene::getIsLogoShowed()) {
        Helper::setEnterBackgroundTime(Common::getNowTimeTotal());
    }
    // Leaving through the house ad is no new visit.
    if (!OurADScene::isShowing()) {
        Settings::incrementInteger("gameStartTimes");
    }
    keepRoundOnScreen();
}

void AppDelegate::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    log("application Will Enter Foreground 111");
    // The wallet runs only once the main menu has installed it.
    if (director->getNotificationNode() != nullptr) {
        NotificationShop::getInstance()->applicationWillEnterForeground();
    }
    Common::preloadResourceAsyncShop();
    NotificationHelper::cancelNotification();
    if (OurADScene::isShowing()) {
        // Back from the store page the ad sent the player to: that ad has done its work.
        OurADScene* houseAd = OurADScene::getInstance();
        if (houseAd != nullptr && houseAd->getEnterBackgroundByOurAD()) {
            houseAd->closeOurFullAD();
        }
    } else if (OurADScene::canShowOurAD()) {
        showOurFullADOverScreen();
    }
    Helper::setIgnoreShowOurAD(false);
    log("application Will Enter Foreground 444");
}

void AppDelegate::keepRoundOnScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (auto* game = dynamic_cast<GameScene*>(scene != nullptr ? scene->getChildByTag(0) : nullptr)) {
        game->keepRoundAtRest(); // the system may end a game in the background
    }
}

void AppDelegate::showOurFullADOverScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* screen = scene != nullptr ? scene->getChildByTag(0) : nullptr;
    if (auto* game = dynamic_cast<GameScene*>(screen)) {
        if (game->enableShowFullAD()) {
            game->showOurFullAD();
        }
    } else if (auto* menu = dynamic_cast<MainMenuScene*>(screen)) {
        if (MainMenuScene::enableShowFullAD()) {
            menu->showOurFullAD();
        }
    }
}
