/*
 * Forwards sign-in, score and leaderboard requests to the current host, looking up the
 * leaderboard's id in the package settings on each use. Sign-in is asynchronous: login starts it,
 * and loginSucceed passes the news to the running scene's screen.
 */
#include "platform/GameCenterHelper.h"

#include "engine/app/Director.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Host.h"
#include "platform/LeaderboardScoreLoader.h"
#include "platform/PackageSettings.h"

namespace {
constexpr int kScreenLayerTag = 0;
} // namespace

bool GameCenterHelper::isLogin() { return Host::current()->isSignedIn(); }

void GameCenterHelper::login() { Host::current()->gameServicesSignIn(); }

void GameCenterHelper::showLeaderboard(const char* leaderboardId) { Host::current()->showLeaderboard(leaderboardId); }

void GameCenterHelper::reportScore(int score, const char* leaderboardId) {
    Host::current()->submitScore(leaderboardId, static_cast<std::int64_t>(score));
}

std::int64_t GameCenterHelper::getTopScore() { return Host::current()->getLeaderboardScore(getScoreLeaderboardID()); }

void GameCenterHelper::loadTopScore() { Host::current()->loadLeaderboardScore(getScoreLeaderboardID()); }

std::string GameCenterHelper::getScoreLeaderboardID() { return PackageSettings::get(PackageSettings::kLeaderboardId); }

void GameCenterHelper::loginSucceed() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* screen = scene != nullptr ? scene->getChildByTag(kScreenLayerTag) : nullptr;
    // The cast yields null both for a missing screen and for one that is no
    // LeaderboardScoreLoader, so either case ends here quietly.
    if (auto* loader = dynamic_cast<LeaderboardScoreLoader*>(screen)) {
        loader->delayLoadLeaderboardScore();
    }
}

void GameCenterHelper::openScoreLeaderboard() {
    // A signed-out click only starts signing in; loginSucceed does not open the leaderboard, so
    // that takes another click.
    if (!isLogin()) {
        login();
        return;
    }
    showLeaderboard(getScoreLeaderboardID().c_str());
    GoogleAnalyticsHelper::clickGameCenterEvent();
}
