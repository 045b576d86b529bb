#include "platform/GameCenterHelper.h"

#include "engine/app/Director.h"
#include "platform/Host.h"
#include "platform/LeaderboardScoreLoader.h"

namespace {
constexpr const char* kLeaderboardId = "CgkIn4Tuvik0EAIQAQ";
constexpr int kScreenLayerTag = 0;
} // namespace

bool GameCenterHelper::isLogin() { return Host::current()->isSignedIn(); }

void GameCenterHelper::login() { Host::current()->gameServicesSignIn(); }

void GameCenterHelper::showLeaderboard(const char* leaderboardId) { Host::current()->showLeaderboard(leaderboardId); }

void GameCenterHelper::reportScore(int score, const char* leaderboardId) {
    Host::current()->submitScore(leaderboardId, static_cast<std::int64_t>(score));
}

std::int64_t GameCenterHelper::getTopScore() { return Host::current()->getLeaderboardScore(kLeaderboardId); }

void GameCenterHelper::loadTopScore() { Host::current()->loadLeaderboardScore(kLeaderboardId); }

std::string GameCenterHelper::getScoreLeaderboardID() { return kLeaderboardId; }

void GameCenterHelper::loginSucceed() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* screen = scene != nullptr ? scene->getChildByTag(kScreenLayerTag) : nullptr;
    if (auto* loader = dynamic_cast<LeaderboardScoreLoader*>(screen)) {
        loader->delayLoadLeaderboardScore();
    }
}
