/*
 * Starts a round of the real game for one screen and language, opens its panels one after another,
 * and looks for texts that stick out. allCases pairs the screens with the languages, and the
 * fixture sets up host and scene from that pair. After each step expectFits hands the whole
 * running scene to misfits, which walks the tree with collect and compares rectangles in world
 * points. A panel is closed or removed before the next opens; the result panel comes last, since
 * the empty-elixier tip is reached through its replay menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MyUtils/Common.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "platform/RecordingHost.h"
#include "screens/AboutPanel.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"
#include "screens/PolicyPanel.h"
#include "screens/ShopLayer.h"
#include "screens/SoundMenuPanel.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

struct Screen {
    const char* name;
    Size frame;
    engine::ResolutionPolicy policy;
    bool tv;
};

struct Case {
    Screen screen;
    const char* language;
};
// Found by gtest through argument-dependent lookup, so it must stay in the namespace of Case. A
// failure then names its case as "tv-de".
void PrintTo(const Case& c, std::ostream* out) { *out << c.screen.name << "-" << c.language; }

const Screen kScreens[] = {
    {"portrait", Size(1080, 1920), engine::ResolutionPolicy::FIXED_WIDTH, false},
    {"short", Size(1080, 1440), engine::ResolutionPolicy::FIXED_WIDTH, false},
    {"tv", Size(1920, 1080), engine::ResolutionPolicy::NO_BORDER, true},
};
const char* const kLanguages[] = {"en", "de", "fr", "it", "pl", "es", "tr"};

// 3 screens times 7 languages give 21 cases, the seven of "portrait" first.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Screen& screen : kScreens) {
        for (const char* language : kLanguages) {
            cases.push_back({screen, language});
        }
    }
    return cases;
}

// A node's content rectangle in world points.
Rect worldRect(const engine::Node* node) {
    const Size size = node->getContentSize();
    Rect rect;
    bool first = true;
    // All four corners are converted because a rotated or mirrored ancestor can make any of them
    // the outermost; the result is the upright box around them.
    for (Vec2 corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 world = node->convertToWorldSpace(corner);
        // The first corner replaces the default Rect instead of joining it, so nothing but the
        // node's own corners shapes the box.
        rect = first ? Rect(world, Size::ZERO) : rect.unionWithRect(Rect(world, Size::ZERO));
        first = false;
    }
    return rect;
}

// A node counts as hidden if it or any ancestor is invisible or has opacity 0. A nearly
// transparent node still counts as shown.
bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible() || node->getOpacity() == 0) {
            return false;
        }
    }
    return true;
}

bool hasSize(const engine::Node* node) { return node->getContentSize().width > 0 && node->getContentSize().height > 0; }

// A sprite with a texture: an empty one (a button's touch area) draws nothing.
bool drawsPicture(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getTexture() != nullptr && hasSize(node);
}

// What a text is written on: a picture, or a button.
bool isBox(const engine::Node* node) {
    // A button counts even without a texture, as its label must stay within the touch area. Nodes
    // without a size are passed over, so the search goes on to a larger ancestor.
    return drawsPicture(node) || (dynamic_cast<const engine::MenuItem*>(node) != nullptr && hasSize(node));
}

// The slack forgives rounding of up to half a point per side: on a picture starting at x 100, a
// text starting at 99.6 is inside and one at 99.4 is not.
bool inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// Here the slack works the other way, so that neighbours which merely touch do not count. With b
// starting at x 100, an a ending at 100.4 is clear of it, while one ending at 100.6 overlaps if
// they also meet in y.
bool overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;
    return a.getMinX() < b.getMaxX() - kSlack && b.getMinX() < a.getMaxX() - kSlack &&
           a.getMinY() < b.getMaxY() - kSlack && b.getMinY() < a.getMaxY() - kSlack;
}

// Visits `node` and what lies under it, a text as one thing (not its letters).
void collect(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    if (dynamic_cast<engine::Label*>(node) != nullptr) {
        return;
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, visit);
    }
}

std::string placeOf(engine::Node* node) {
    const Rect r = worldRect(node);
    return "at " + std::to_string(static_cast<int>(r.getMinX())) + "," + std::to_string(static_cast<int>(r.getMinY())) +
           " " + std::to_string(static_cast<int>(r.size.width)) + "x" + std::to_string(static_cast<int>(r.size.height));
}

std::string describe(engine::Label* label) { return "\"" + label->getString() + "\" " + placeOf(label); }

// What a text may not do: leave the picture it is written on (its nearest ancestor with a
// picture), or reach into a picture or text beside it that it is not wholly on.
std::vector<std::string> misfits(engine::Node* root) {
    std::vector<std::string> found;
    collect(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label == nullptr || label->getString().empty() || !shown(label)) {
            return;
        }
        const Rect text = worldRect(label);
        // The search starts at the parent and stops at the nearest box, so a text on a button is
        // held to the button and not to the panel behind it. A text with no box above it skips
        // this check.
        engine::Node* box = label->getParent();
        while (box != nullptr && !isBox(box)) {
            box = box->getParent();
        }
        if (box != nullptr && !inside(text, worldRect(box))) {
            found.push_back(describe(label) + " leaves its picture");
        }
        // Compares with the label's siblings and all that lies under them, but not with siblings
        // of its ancestors. The label needs a parent here, so the root passed in must not itself
        // be a label.
        for (engine::Node* sibling : label->getParent()->getChildren()) {
            if (sibling == label) {
                continue;
            }
            collect(sibling, [&](engine::Node* other) {
                const bool drawn = drawsPicture(other) || dynamic_cast<engine::Label*>(other) != nullptr;
                // The width check drops empty labels, which drawsPicture does not look at.
                if (!drawn || !shown(other) || other->getContentSize().width <= 0) {
                    return;
                }
                const Rect beside = worldRect(other);
                // The test is one-sided: a small text wholly on a large picture passes, but a text
                // that covers a small icon is reported. Two labels that partly overlap are
                // reported twice, once from each.
                if (overlap(text, beside) && !inside(text, beside)) {
                    auto* otherLabel = dynamic_cast<engine::Label*>(other);
                    found.push_back(describe(label) + " reaches " +
                                    (otherLabel ? describe(otherLabel) : "a picture beside it " + placeOf(other)));
                }
            });
        }
    });
    return found;
}

} // namespace

// Every text of the screens and panels, in every language, on a tall and a short phone and on
// a TV, measured against the picture it is written on and the things beside it.
class TextFitTest : public ::testing::TestWithParam<Case> {
protected:
    TextFitTest() : harness(GetParam().screen.frame, GetParam().screen.frame, GetParam().screen.policy) {}

    void SetUp() override {
        host.language = GetParam().language;
        if (GetParam().screen.tv) {
            Helper::setIsFireTV(true);
            Helper::setHorizontallyScale(0.7f);
        }
        // Language, TV settings and a fixed seed are in place before the scene is created, so it
        // is built with them and a failure can be repeated.
        Common::setRandomSeed(7);
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f);
    }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    // ADD_FAILURE does not end the test, so one run lists the misfits of all panels; `what` tells
    // which one was open.
    void expectFits(const char* what) {
        for (const std::string& misfit : misfits(engine::Director::getInstance()->getRunningScene())) {
            ADD_FAILURE() << what << ": " << misfit;
        }
    }

    engine::testing::Harness harness;
    RecordingHost host;
};

TEST_P(TextFitTest, EveryTextFitsItsPicture) {
    expectFits("the round");
    game()->showPauseLayer();
    harness.advance(0.5f);
    expectFits("the pause panel");
    game()->slideOutPauseLayer();
    harness.advance(0.5f);

    // The elixier page comes first, then the rubine page. The wait after closing keeps the first
    // shop from being measured together with the second.
    for (bool rubine : {false, true}) {
        ShopLayer* shop = ShopLayer::openOn(game(), nullptr, rubine);
        harness.advance(0.5f);
        expectFits(rubine ? "the shop's rubine page" : "the shop's elixier page");
        shop->closedBtnClicked();
        harness.advance(0.5f);
    }
    auto* policy = PolicyPanel::create();
    game()->addChild(policy, PolicyPanel::kZOrder, PolicyPanel::kName);
    harness.advance(0.5f);
    expectFits("the consent panel");
    policy->removeFromParent();

    auto* about = AboutPanel::create(nullptr);
    game()->addChild(about, AboutPanel::kZOrder, AboutPanel::kName);
    harness.advance(0.5f);
    expectFits("the credits");
    about->removeFromParent();

    auto* sound = SoundMenuPanel::create(Vec2(540, 500), 1.0f, nullptr, true);
    game()->addChild(sound, SoundMenuPanel::kZOrder, SoundMenuPanel::kName);
    harness.advance(0.5f);
    expectFits("the sound panel");
    sound->removeFromParent();

    // Seven digits make the score a wide text, which is harder to fit than a usual one.
    game()->addScore(1234567);
    game()->showGameOver();
    harness.advance(0.5f);
    expectFits("the result panel");
    // With no elixier left, replay brings up the tip. The menu's first child is passed as the
    // sender, as if that button had been clicked.
    NotificationShop::getInstance()->setElixierNum(0);
    game()->menuCallBack(game()->getReplayMenu()->getChildren().front());
    harness.advance(0.5f);
    expectFits("the empty-elixier tip");
}

// gtest accepts only letters, digits and underscores in these names, hence "tv_de" here and no
// dash as in PrintTo. Screen names and languages must keep to those characters and give unique
// pairs.
INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, TextFitTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.screen.name) + "_" + info.param.language;
});
