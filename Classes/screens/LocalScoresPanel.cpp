/*
 * Builds a panel that lists scores line by line and closes on a tap. showOverRunningScene picks
 * the parent and swaps out an open panel; create passes the scores to initWithScores, which places
 * title and lines by shares of the picture's size. Nothing here sorts: the lines follow the order
 * given, so the caller passes the best score first.
 */
#include "screens/LocalScoresPanel.h"

#include <algorithm>
#include <string>

#include "GamePerferences.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/ScreenDimmer.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/PanelLabel.h"

namespace {

constexpr const char* kPanelPicture = "panels/empty_panel4.png";
constexpr const char* kTitleFont = "fonts/panel_pink.fnt";
constexpr float kTitleShare = 0.84f; // of the panel's height, where the title stands
constexpr float kFirstShare = 0.72f; // where the best score stands
constexpr float kLastShare = 0.12f;  // the lowest a score may stand
constexpr float kWidthShare = 0.7f;  // of the panel's width a line may take
constexpr float kPanelScale = 0.8f;

std::string scoreLine(std::size_t place, std::int64_t score) {
    return std::to_string(place) + ".  " + std::to_string(score);
}

} // namespace

LocalScoresPanel* LocalScoresPanel::create(const std::vector<std::int64_t>& scores) {
    return engine::createAutoreleased(new LocalScoresPanel,
                                      [&](LocalScoresPanel* panel) { return panel->initWithScores(scores); });
}

void LocalScoresPanel::showOverRunningScene(const std::vector<std::int64_t>& scores) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // On the screen's own layer, as its other panels: inside a TV's column, laid out as they are.
    engine::Node* screen = scene->getChildByTag(0) != nullptr ? scene->getChildByTag(0) : scene;
    screen->removeChildByName(kName);
    if (LocalScoresPanel* panel = create(scores)) {
        screen->addChild(panel, kZOrder, kName);
    }
}

bool LocalScoresPanel::initWithScores(const std::vector<std::int64_t>& scores) {
    if (!Layer::init()) {
        return false;
    }
    addChild(ScreenDimmer::create());
    auto* panel = engine::Sprite::create(kPanelPicture);
    panel->setPosition(GamePerferences::getPanelFinalPosition());
    panel->setScale(kPanelScale);
    addChild(panel);
    // The unscaled size: the labels sit on the picture and are placed in its own space, so
    // kPanelScale shrinks them along with it.
    const engine::Size size = panel->getContentSize();
    PanelLabel::shrinkToWidth(PanelLabel::addTo(panel, kTitleFont, LocalizedStrings::getStringByKey("BestScore"),
                                                engine::Vec2(size.width * 0.5f, size.height * kTitleShare), 1.4f),
                              size.width * kWidthShare);
    const std::size_t shown = std::min(scores.size(), kMostScores);
    // The step comes from kMostScores, not from the lines shown, so a short list keeps the same
    // spacing. On a picture 900 high it is 900 * 0.6 / 9 = 60: the first line stands at 648, the
    // tenth at 108.
    const float step = size.height * (kFirstShare - kLastShare) / static_cast<float>(kMostScores - 1);
    // Runs at least once: without scores the single pass writes the dash, and scores[i] is not
    // read.
    for (std::size_t i = 0; i < std::max<std::size_t>(shown, 1); ++i) {
        const std::string text = shown == 0 ? "-" : scoreLine(i + 1, scores[i]);
        const engine::Vec2 at(size.width * 0.5f, size.height * kFirstShare - step * static_cast<float>(i));
        // A label that could not be made is skipped, so _scoreLabels holds no null.
        if (engine::Label* label = PanelLabel::addTo(panel, kTitleFont, text, at, 1.0f)) {
            PanelLabel::shrinkToWidth(label, size.width * kWidthShare);
            _scoreLabels.push_back(label);
        }
    }
    swallowTouches(kTouchPriority)->onTouchEnded = [this](engine::Touch*, engine::Event*) { closedBtnClicked(); };
    return true;
}
