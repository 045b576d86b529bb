#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyUtils/LocalizedStrings.h"
#include "engine/app/DataFolderLock.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/LogoScene.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "support/FrameFixture.h"

namespace {

engine::Director* director() { return engine::Director::getInstance(); }
engine::TextureCache* textures() { return director()->getTextureCache(); }

// The order in which `texts` appear in the log; -1 for one missing.
std::vector<int> logOrder(const engine::testing::LogCapture& log, const std::vector<std::string>& texts) {
    std::vector<int> order;
    const std::vector<engine::LogRecord> records = log.records();
    for (const std::string& text : texts) {
        int at = -1;
        for (std::size_t i = 0; i < records.size() && at < 0; ++i) {
            if (records[i].message.find(text) != std::string::npos) {
                at = static_cast<int>(i);
            }
        }
        order.push_back(at);
    }
    return order;
}

class AppDelegateTest : public FrameFixture {
protected:
    void SetUp() override {
        launch();
        passLogoToMainMenu([this] { harness.step(); });
        ASSERT_NE(screen<MainMenuScene>(), nullptr);
    }
};

} // namespace

TEST_F(AppDelegateTest, LeavingStopsTheFramesFreesWhatNoNodeUsesSchedulesRemindersAndCountsTheVisit) {
    textures()->addImage("end/score.png"); // in the cache, on no node
    harness.step();
    textures()->addImageAsync("shopScreen/buy_empty.png", [](engine::Texture2D*) {});
    host.clear();
    harness.log().clear();
    const int visits = gameStartTimes();

    app.enterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(textures()->getTextureForKey("end/score.png"), nullptr);
    EXPECT_EQ(textures()->getPendingLoadCount(), 0u);
    EXPECT_NE(textures()->getTextureForKey("titleScreen/background.png"), nullptr) << "the menu still shows it";
    EXPECT_EQ(host.count("notifycation"), 1u);
    EXPECT_EQ(Helper::getEnterBackgroundTime(), now());
    EXPECT_EQ(gameStartTimes(), visits + 1);
    EXPECT_TRUE(harness.log().contains("application Did Enter Background"));
}

TEST_F(AppDelegateTest, ComingBackRestartsTheFramesCreditsTheWalletAndCancelsTheReminders) {
    NotificationShop* wallet = NotificationShop::getInstance();
    ASSERT_EQ(director()->getNotificationNode(), wallet) << "the menu installed the wallet";
    for (int game = 0; game < 3; ++game) {
        wallet->addElixierNum(-1); // the first starts the refill period
    }
    harness.step();
    app.enterBackground();
    advanceClock(2 * 1200 + 5);
    host.clear();
    harness.log().clear();
    Helper::setIgnoreShowOurAD(true);

    app.enterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(host.count("cancelNotification"), 1u);
    EXPECT_GT(textures()->getPendingLoadCount() + (textures()->getTextureForKey("shopScreen/buy_empty.png") ? 1 : 0),
              0u)
        << "the shop's pictures are asked for";
    EXPECT_EQ(screen<MainMenuScene>()->getChildByName(OurADScene::kName), nullptr) << "suppressed";
    EXPECT_FALSE(Helper::getIgnoreShowOurAD()) << "and the suppression ends with this return";
    const std::vector<int> order =
        logOrder(harness.log(), {"application Will Enter Foreground 111", "application Will Enter Foreground 444"});
    EXPECT_GE(order[0], 0);
    EXPECT_GT(order[1], order[0]);

    harness.step();
    EXPECT_EQ(wallet->getElixierNum(), 4) << "two refills fell due while away";
    harness.advance(1.0f);
    EXPECT_EQ(wallet->getElixierNum(), 4) << "and they are credited once";
}

TEST_F(AppDelegateTest, AScreenThatIsNeitherTheGameNorTheMenuGetsNoAdAndTheSuppressionClearsAllTheSame) {
    engine::Scene* other = engine::Scene::create();
    other->addChild(engine::Layer::create(), 0, 0);
    director()->replaceScene(other);
    harness.step();
    Helper::setIgnoreShowOurAD(true);
    stayInBackground(3600);
    harness.step();
    EXPECT_FALSE(OurADScene::isShowing());
    EXPECT_FALSE(Helper::getIgnoreShowOurAD());
}

namespace {
// Whether the notice that progress cannot be saved is drawn somewhere this frame.
bool saveFailureNoticeShown(engine::Node* node, const std::string& text) {
    if (node == nullptr || !node->isVisible()) {
        return false;
    }
    auto* label = dynamic_cast<engine::Label*>(node);
    if (label != nullptr && label->getString() == text && label->getDisplayedOpacity() > 0) {
        return true;
    }
    for (engine::Node* child : node->getChildren()) {
        if (saveFailureNoticeShown(child, text)) {
            return true;
        }
    }
    return false;
}
} // namespace

// Another run owns the data folder, so the first write of this one (the logo's start count,
// made as the logo hands over) already fails: the player still reads the notice.
TEST_F(FrameFixture, ARunThatCannotSaveFromItsFirstWriteTellsThePlayer) {
    engine::DataFolderLock otherRun(engine::FileUtils::getInstance()->getWritablePath() + "data-folder.lock");
    ASSERT_TRUE(otherRun.isHeld());
    launch();
    const std::string text = LocalizedStrings::getStringByKey("SaveFailedString");
    ASSERT_FALSE(text.empty());
    int framesShown = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        harness.step();
        framesShown += saveFailureNoticeShown(director()->getRunningScene(), text) ||
                               saveFailureNoticeShown(director()->getNotificationNode(), text)
                           ? 1
                           : 0;
    }
    EXPECT_NE(screen<MainMenuScene>(), nullptr);
    EXPECT_GE(framesShown, 4 * 60) << "the notice is shown for a few seconds";
}
