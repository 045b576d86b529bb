#include "screens/LogoScene.h"

#include "MyUtils/Common.h"
#include "MyUtils/SaveFailureNotice.h"
#include "MyUtils/Settings.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "platform/NotificationHelper.h"
#include "screens/OurADScene.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenScene.h"

using namespace engine;

LogoScene::RunState& LogoScene::run() { return engine::EngineContext::current().state<RunState>(); }

Scene* LogoScene::createScene() { return ScreenScene::create(LogoScene::create()); }

LogoScene* LogoScene::create() {
    return createAutoreleased(new LogoScene, [](LogoScene* layer) { return layer->init(); });
}

// Without this the texture cache would keep its entry for the splash after the layer is gone.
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
    run()._logoShowed = true;
    Director* director = Director::getInstance();
    director->replaceScene(OurADScene::canShowOurAD() ? OurADScene::sceneCreate() : ScreenFlow::createSceneAfterLogo());
    // Told on the screen that follows, which stays long enough to be read.
    if (Settings::startedAfresh()) {
        SaveFailureNotice::reportUnreadableProgress();
    }
}
