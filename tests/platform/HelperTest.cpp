/*
 * Checks how Helper's answers on ads, sharing, language and policy follow stored settings, the
 * kind of device and the host. A test usually creates a RecordingHost, sets its answer fields and
 * then looks at both the returned value and the calls that arrived. Without a host, Helper falls
 * back to default answers, which some tests use on purpose.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/testing/Harness.h"
#include "platform/ADHelper.h"
#include "platform/Helper.h"
#include "platform/ServiceSettings.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/GameTest.h"

using HelperTest = GameTest;

TEST_F(HelperTest, PurchasedAdRemovalTurnsAdsOffAtTheFirstQueryAndRemovesTheBanner) {
    RecordingHost host;
    // Stored before the first query, because that query is what reads the purchase and takes the
    // banner away.
    Settings::setInteger("NoADByStore", 1);
    EXPECT_FALSE(Helper::getEnableAD());
    EXPECT_EQ(host.count("removeADBanner"), 1u);
    // The host would answer true here by default, so false shows that the ad switch decided and
    // the host was not asked.
    EXPECT_FALSE(ADHelper::isADFullScreenReady("unit"));
    ADHelper::showAdBanner("unit");
    EXPECT_FALSE(ADHelper::showADFullScreen("unit"));
    ADHelper::preloadADFullScreen("unit");
    EXPECT_EQ(host.count("isADFullScreenReady") + host.count("showADBanner") + host.count("showADFullScreen") +
                  host.count("preloadADFullScreen"),
              0u);
}

TEST_F(HelperTest, AdsAreOnWithoutThePurchaseAndReachTheHost) {
    RecordingHost host;
    EXPECT_TRUE(Helper::getEnableAD());
    EXPECT_EQ(host.count("removeADBanner"), 0u);
    EXPECT_TRUE(ADHelper::isADFullScreenReady("unit"));
    ADHelper::showAdBanner("banner");
    EXPECT_EQ(host.count("showADBanner"), 1u);
    EXPECT_TRUE(Helper::getEnableGameCenter());
}

TEST_F(HelperTest, ATvDeviceKeepsAdsOffAndIsLandscape) {
    RecordingHost host;
    // Asked once before the device changes, so the later false shows that setIsFireTV replaces an
    // answer already given.
    EXPECT_TRUE(Helper::getEnableAD());
    Helper::setIsFireTV(true);
    EXPECT_TRUE(Helper::getIsFireTV());
    EXPECT_FALSE(Helper::getEnableAD());
    EXPECT_TRUE(Helper::getIsHorizontallyScreen());
    EXPECT_TRUE(Helper::getEnableGameCenter());
    EXPECT_TRUE(Helper::getEnableTwitter());
    // Ads switched off by the device leave the banner alone, unlike ads switched off by the
    // purchase.
    EXPECT_EQ(host.count("removeADBanner"), 0u);
}

TEST_F(HelperTest, SharingNeedsAnApiLevelAbove16) {
    for (int version : {15, 16, 17, 30}) {
        // A new host for each pass: the old one unregisters itself at the end of the loop body,
        // before the next constructor registers its own.
        RecordingHost host;
        host.systemVersion = version;
        Helper::setIsFireTV(false); // works the switches out again
        // 16 and 17 are the two sides of the limit: 16 still gives false and 17 is the first to
        // give true.
        EXPECT_EQ(Helper::getEnableTwitter(), version > 16) << version;
        EXPECT_EQ(Helper::getSystemVersionAndroid(), version);
    }
}

TEST_F(HelperTest, AHostWithoutTheVersionMethodSwitchesSharingOff) {
    // No host installed: the fallback answers 0, as a host lacking the method does.
    EXPECT_EQ(Helper::getSystemVersionAndroid(), 0);
    EXPECT_FALSE(Helper::getEnableTwitter());
    EXPECT_TRUE(Helper::getEnableGameCenter());
}

TEST_F(HelperTest, PolicyAnswersOtherThanAgreeOrQuitChangeNothing) {
    engine::testing::Harness harness;
    for (int answer : {0, 3, -1}) {
        Helper::policyDialogClick(answer);
        // One step gives a requested end of the game time to take effect before hasEnded is asked.
        harness.step();
        EXPECT_EQ(Settings::getString("AgreePolicy"), "") << answer;
        EXPECT_FALSE(engine::Director::getInstance()->hasEnded()) << answer;
    }
    // Comes last because agreement is stored, and the loop above expects the setting to be empty.
    Helper::policyDialogClick(1);
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 1);
}

TEST_F(HelperTest, PolicyRefusalEndsTheGame) {
    engine::testing::Harness harness;
    Helper::policyDialogClick(2);
    harness.step();
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
    // A refusal leaves nothing stored, so it can't be mistaken for an earlier agreement.
    EXPECT_EQ(Settings::getString("AgreePolicy"), "");
}

TEST_F(HelperTest, LanguageCodeFromTheDeviceLanguage) {
    RecordingHost host;
    const std::pair<const char*, const char*> cases[] =
        {
            {"en", "EN"}, {"en_GB", "EN"}, {"de", "DE"}, {"fr_CA", "FR"}, {"in", "IN"},
            {"id", "EN"}, {"it", "IT"},    {"pl", "PL"}, {"pt_BR", "PR"}, {"pt-PT", "PR"},
            {"ru", "RU"}, {"es", "SP"},    {"tr", "TR"}, {"zh", "CN"},    {"zh_TW", "CN"},
            {"ja", "EN"}, {"", "EN"},      {"EN", "EN"}, {"DE", "EN"}, // the comparison is case-sensitive
        };
    for (const auto& [language, code] : cases) {
        // The same host gets a new language on each pass, so the code must be worked out afresh at
        // every call. The region makes no difference with either separator, as pt_BR and pt-PT
        // show, and a language without a code of its own, such as ja, falls back to EN.
        host.language = language;
        EXPECT_EQ(Helper::getCurLanguageString(), code) << '"' << language << '"';
    }
}

TEST_F(HelperTest, ServiceSecretsComeFromTheEnvironmentOrTheUsersFile) {
    auto folder = std::filesystem::path(engine::FileUtils::getInstance()->getWritablePath()) / "config";
    std::filesystem::create_directories(folder / "tuvik-bubble");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a getter reads it.
    std::ofstream(folder / "tuvik-bubble" / "services.conf") << "# services\n"
                                                             << "TUVIK_TWITTER_CONSUMER_KEY = fromTheFile\n"
                                                             << "TUVIK_AD_TEST_DEVICES=aa,bb\n";
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::unsetenv("TUVIK_TWITTER_CONSUMER_KEY");
    ::unsetenv("TUVIK_AD_TEST_DEVICES");
    ::unsetenv("TUVIK_TWITTER_CONSUMER_SECRET");
    // The blanks around the equals sign are not part of the value. The variables were unset above,
    // so only the file can supply it.
    EXPECT_EQ(Helper::getTwitterConsumerKey(), "fromTheFile");
    EXPECT_EQ(Helper::getTestDeviceIDs(), "aa,bb");
    EXPECT_EQ(Helper::getTwitterConsumerSecret(), ""); // nothing built in

    ::setenv("TUVIK_TWITTER_CONSUMER_KEY", "fromTheEnvironment", 1);
    // The environment wins over the file, and it is read again on each call, since the same getter
    // returned the file's value just before.
    EXPECT_EQ(Helper::getTwitterConsumerKey(), "fromTheEnvironment");
    // Listing test devices does not by itself switch test ads on.
    EXPECT_FALSE(Helper::getEnableTestAD());
}
