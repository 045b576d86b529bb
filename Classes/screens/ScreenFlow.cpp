/*
 * Makes the next scene for the game screen and the logo, turning to the main menu whenever no kept
 * round can be read or rebuilt.
 */
#include "screens/ScreenFlow.h"

#include "KeptRound.h"
#include "KeptRoundFile.h"
#include "screens/GameScene.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"

engine::Scene* ScreenFlow::createMainMenuScene() { return MainMenuScene::createScene(); }

void ScreenFlow::preloadMainMenuPictures() { MainMenuScene::preloadPictures(); }

engine::Scene* ScreenFlow::createSceneAfterLogo() {
    std::optional<KeptRound> round = KeptRoundFile::getInstance().read(GameScene::keptRoundShape());
    if (!round) {
        return createMainMenuScene();
    }
    NotificationShop::installAboveScenes(); // the menu would have installed the wallet
    engine::Scene* game = GameScene::createRestoredScene(*round);
    // Null here means that the kept round could not be rebuilt.
    return game != nullptr ? game : createMainMenuScene();
}
