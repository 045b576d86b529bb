#include "screens/LogoScene.h"

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "platform/NotificationHelper.h"
#include "screens/MainMenuScene.h"
#include "screens/OurADScene.h"
#include "screens/ScreenScene.h"

using namespace engine;

bool LogoScene::_logoShowed = false;

Scene* LogoScene::createScene() { return ScreenScene::create(LogoScene::create()); }

LogoScene* LogoScene::create() {
    return createAutoreleased(new LogoScene, [](LogoScene* layer) { return layer->init(); });
}

LogoScene::~LogoScene() { Director::getInstance()->getTextureCache()->removeTextureForKey(kSplashPicture); }

bool LogoScene::init() {
    if (!Layer::init()) {
        return false;
    }
    Sprite* splash = Sprite::create(kSplashPicture);
    splash->setPosition(VisibleRect::center());
    addChild(splash);
    scheduleOnce([this](float dt) { logoEnd(dt); }, kShowSeconds, "logoEnd");
    // The player is here: reminders meant for an absent one go.
    NotificationHelper::cancelNotification();
    return true;
}

void LogoScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    Common::preloadResourceAsyncMain();
    if (Helper::getEnableAD() && !Helper::getIgnoreShowOurAD()) {
        OurADScene::preloadPictures(); // the ad after the logo draws its first frame whole
    }
}

void LogoScene::logoEnd(float) {
    // Counted before the house-ad test, which needs a start to have been counted.
    Settings::incrementInteger("gameStartTimes");
    _logoShowed = true;
    Director* director = Director::getInstance();
    director->replaceScene(OurADScene::canShowOurAD() ? OurADScene::sceneCreate() : MainMenuScene::createScene());
}
