#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "field/FieldFixture.h"

using engine::Vec2;

namespace {

// One step of a finger: 'b'egin, 'm'ove, 'e'nd or 'c'ancel, finger 0 or 1, at a point of the field.
struct Step {
    char phase;
    int finger;
    Vec2 at;
};

// Design points: A aims to the left, B to the right, both well inside the field.
const Vec2 kLeft(200, 1400);
const Vec2 kRight(900, 1400);
const Vec2 kFarRight(1000, 1300);

} // namespace

// While one finger aims, a second neither aims nor fires, and lifting either never fires twice.
TEST_F(FieldFixture, TheFirstFingerOwnsTheAimAndASecondNeitherAimsNorFires) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int shots;
        bool aimsLeft; ///< the shot or aim went towards the left finger
    };
    const Case cases[] = {
        {"second lifted first", {{'b', 0, kLeft}, {'b', 1, kRight}, {'e', 1, kRight}, {'e', 0, kLeft}}, 1, true},
        {"first lifted first", {{'b', 0, kLeft}, {'b', 1, kRight}, {'e', 0, kLeft}, {'e', 1, kRight}}, 1, true},
        {"second moves", {{'b', 0, kLeft}, {'b', 1, kRight}, {'m', 1, kFarRight}, {'e', 0, kLeft}}, 1, true},
        {"first cancelled, second lifted",
         {{'b', 0, kLeft}, {'b', 1, kRight}, {'c', 0, kLeft}, {'e', 1, kRight}},
         0,
         true},
        {"first cancelled, then a new finger",
         {{'b', 0, kLeft}, {'c', 0, kLeft}, {'b', 1, kRight}, {'e', 1, kRight}},
         1,
         false},
        {"one finger lifted twice", {{'b', 0, kLeft}, {'e', 0, kLeft}, {'e', 0, kLeft}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f); // the countdown
        ASSERT_TRUE(game()->getGameStart());
        for (const Step& step : c.steps) {
            const Vec2 screen = harness.screenPointOf(step.at);
            switch (step.phase) {
            case 'b':
                harness.touchBegin(screen, step.finger);
                break;
            case 'm':
                harness.touchMove(screen, step.finger);
                break;
            case 'e':
                harness.touchEnd(screen, step.finger);
                break;
            default:
                harness.touchCancel(screen, step.finger);
                break;
            }
        }
        EXPECT_EQ(field()->getShootTimes(), c.shots);
        // Clockwise rotation: a negative angle aims to the left.
        EXPECT_EQ(field()->getArrow()->getRotation() < 0, c.aimsLeft);
    }
}
