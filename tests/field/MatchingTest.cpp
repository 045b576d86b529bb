#include <algorithm>

#include "field/FieldFixture.h"
#include "support/SoundRecorder.h"

namespace {

struct MatchCase {
    const char* name;
    std::vector<std::string> rows;
    int landedRow;
    int landedIndex;
    int points;
    int removed;     // burst plus dropped
    int rubine;      // rubine earned
    int bubblesLeft; // in the rows afterwards
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

} // namespace

class MatchingTest : public FieldFixture, public ::testing::WithParamInterface<MatchCase> {
protected:
    SoundRecorder sounds;
};

// Each case lays out a field, names the slot a shot landed in, and runs the burst test on it.
TEST_P(MatchingTest, BurstsDropsScoresAndPaysAsTheRulesSay) {
    const MatchCase& c = GetParam();
    layOut(c.rows);
    Bubble* landed = field()->getBubbleAtIndex(c.landedRow, c.landedIndex);
    ASSERT_NE(landed, nullptr);
    const int rubineBefore = NotificationShop::getInstance()->getRubineNum();
    const int ballsBefore = field()->getShootBalls();

    sounds.forget();
    landed->checkDisappear();

    EXPECT_EQ(game()->getScore(), c.points);
    EXPECT_EQ(field()->getShootBalls() - ballsBefore, c.removed);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum() - rubineBefore, c.rubine);
    EXPECT_EQ(bubblesInRows(), c.bubblesLeft);
    // A burst sounds once, with either of its two sounds; no burst, no sound.
    const std::vector<std::string> effects = sounds.effects();
    ASSERT_EQ(effects.size(), c.removed > 0 ? 1u : 0u);
    if (!effects.empty()) {
        const std::string bursts[] = {"music/bubble_burst1.mp3", "music/bubble_burst2.mp3"};
        EXPECT_NE(std::find(std::begin(bursts), std::end(bursts), effects[0]), std::end(bursts)) << effects[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MatchingTest,
    ::testing::Values(
        // Three of a colour burst alone: 30 points.
        MatchCase{"three burst", {"rrr......."}, 0, 2, 30, 3, 0, 0},
        MatchCase{"two do not", {"rr........"}, 0, 1, 0, 0, 0, 2},
        // Red on both sides of a blue: the landed red and its one neighbour are two, not five.
        MatchCase{"joined only through another colour", {"rrbrr....."}, 0, 4, 0, 0, 0, 5},
        // The blue in the odd row hangs from the two reds that burst with the landed one.
        MatchCase{"top-row burst drops what hung from it", {"rrr.......", "b........."}, 0, 2, 42, 4, 0, 0},
        // The green touches the yellow diagonally and stays up.
        MatchCase{"diagonal support holds", {"yrrr......", "g........."}, 0, 3, 30, 3, 0, 2},
        MatchCase{"four burst and three drop", {"rrrr......", "bbb......."}, 0, 3, 76, 7, 1, 0},
        MatchCase{"six removed earn nothing", {"rrrr......", "bb........"}, 0, 3, 64, 6, 0, 0},
        MatchCase{"six burst", {"rrrrrr...."}, 0, 5, 60, 6, 0, 0}),
    [](const ::testing::TestParamInfo<MatchCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(FieldFixture, NewRowDropsUnsupportedBubblesWithoutPointsRubineOrCounters) {
    layOut({"r.........", "..........", "g........."});
    const int rubineBefore = NotificationShop::getInstance()->getRubineNum();
    field()->createNextLineBubbles(0);
    EXPECT_EQ(game()->getScore(), 0);
    EXPECT_EQ(field()->getShootBalls(), 0);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), rubineBefore);
    // The new row and the red stay; the green that hung on nothing went.
    EXPECT_EQ(bubblesInRows(), 11);
    EXPECT_EQ(field()->getBubbleAtIndex(3, 0), nullptr);
    ASSERT_NE(field()->getBubbleAtIndex(1, 0), nullptr);
    EXPECT_EQ(field()->getBubbleAtIndex(1, 0)->getBubbleType(), BubbleType::Red);
}
