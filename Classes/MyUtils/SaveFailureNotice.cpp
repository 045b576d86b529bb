#include "MyUtils/SaveFailureNotice.h"

#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

SaveFailureNotice::RunState& SaveFailureNotice::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {
constexpr const char* kWaitKey = "SaveFailureNotice";
constexpr int kAboveEverything = 10000;
constexpr float kShownSeconds = 4;
constexpr float kWidthShare = 0.9f;
constexpr float kHeightAboveBottom = 0.04f;
} // namespace

void SaveFailureNotice::report() { showOnce(run()._reported, "SaveFailedString"); }

void SaveFailureNotice::reportUnreadableProgress() { showOnce(run()._unreadableReported, "ProgressUnreadableString"); }

void SaveFailureNotice::showOnce(bool& shown, const char* textKey) {
    if (shown) {
        return;
    }
    shown = true;
    // Only the notification node outlives the scenes: without it the notice waits for the
    // timers, by when a scene that the failing call was about to replace has handed over.
    if (engine::Director::getInstance()->getNotificationNode() != nullptr && showOnScreen(textKey)) {
        return;
    }
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const std::string waitKey = std::string(kWaitKey) + textKey;
    scheduler->schedule(
        [scheduler, textKey, waitKey, target = &shown](float) {
            if (showOnScreen(textKey)) {
                scheduler->unschedule(waitKey, target);
            }
        },
        &shown, 0, engine::Scheduler::REPEAT_FOREVER, 0, false, waitKey);
}

bool SaveFailureNotice::showOnScreen(const char* textKey) {
    engine::Director* director = engine::Director::getInstance();
    // The notification node is drawn above every scene and outlives scene changes. Without
    // it the notice goes on the scene that is to be shown.
    engine::Node* host = director->getNotificationNode();
    if (host == nullptr) {
        host = director->getNextScene();
    }
    if (host == nullptr) {
        host = director->getRunningScene();
    }
    if (host == nullptr) {
        return false;
    }
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Label* notice = engine::Label::createWithBMFont(Common::getFontNameByLanguage("fonts/button_white.fnt"),
                                                            LocalizedStrings::getStringByKey(textKey));
    if (notice == nullptr) {
        return true; // no font: the log line is all the player gets
    }
    // One line in the free strip along the bottom edge, below the buttons of every screen.
    const float width = notice->getContentSize().width;
    if (width > visible.width * kWidthShare) {
        notice->setScale(visible.width * kWidthShare / width);
    }
    notice->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height * kHeightAboveBottom));
    notice->setOpacity(0);
    host->addChild(notice, kAboveEverything);
    notice->runAction(engine::Sequence::create({engine::FadeIn::create(0.3f), engine::DelayTime::create(kShownSeconds),
                                                engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
    return true;
}
