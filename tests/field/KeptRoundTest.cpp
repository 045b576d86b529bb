/*
 * Builds one sample round, turns it into text and checks that it reads back equal, then feeds the
 * reader damaged variants and checks the reason given for each refusal. Variants cut or altered as
 * raw text keep no valid check sum, while those made by withLine() get a fresh one and so reach
 * the rules behind it. The sample's values double as search text for the variants: change one in
 * aRound() and the strings in both tests must follow.
 */
#include "KeptRound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KeptRound aRound() {
    KeptRound round;
    round.shape = "portrait 1080x1920";
    round.rest = 12;
    round.score = 340;
    round.shots = 14;
    round.burst = 23;
    round.round = 3;
    round.rowInterval = 19.7f;
    // One float step above 3.25: written with too few digits it would come back as 3.25, and the
    // rounds would no longer compare equal.
    round.rowElapsed = 3.2500002f;
    round.random = 0xb31c0ffee123ULL;
    round.loaded = 3;
    round.next = 5;
    round.rows = {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3}, {-1, -1, 4, -1, -1, -1, -1, -1, -1, 5}};
    return round;
}

// The text with `from` replaced by `to`, and the check sum made right again, so that only
// the reader's own rules can refuse it.
std::string withLine(const std::string& from, const std::string& to) {
    std::string text = aRound().toText();
    text = text.substr(0, text.rfind("check "));
    // `from` must occur in the text: otherwise find() gives npos and replace() throws
    // std::out_of_range, which fails the test. Only the first match is replaced.
    text.replace(text.find(from), from.size(), to);
    // Sums the body as the writer does.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : text) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    // Sixteen hex digits, padded with zeros, and the closing null.
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(hash));
    return text + "check " + sum + "\n";
}

} // namespace

TEST(KeptRoundTest, ItsTextReadsBackAsTheSameRoundToTheLastBitOfTheTimer) {
    const KeptRound round = aRound();
    const std::string text = round.toText();
    EXPECT_EQ(text.substr(0, text.find("row-timer")),
              "tuvik-bubble kept round 1\nshape portrait 1080x1920\nrest 12\nscore 340\nshots 14\nburst 23\n"
              "round 3\n");
    EXPECT_NE(text.find("\nrow 0123450123\nrow ..4......5\ncheck "), std::string::npos) << text;
    std::string why;
    std::optional<KeptRound> back = KeptRound::fromText(text, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, round);
    EXPECT_EQ(back->rowElapsed, 3.2500002f);
}

TEST(KeptRoundTest, DamagedTruncatedOrForeignTextsAreRefusedWithTheirReason) {
    const std::string good = aRound().toText();
    std::string flipped = good;
    // Six characters past the start of "score 340" stands the 3, so the score reads 940 under the
    // old sum.
    flipped[flipped.find("score 340") + 6] = '9';
    // Cutting three characters takes the newline and two digits of the sum, so that case still has
    // its check line, with a wrong value.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no kept round"},
        {"another file", "SQLite format 3\n", "no kept round"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"cut inside the check line", good.substr(0, good.size() - 3), "check sum"},
        {"a changed digit", flipped, "check sum"},
        {"another version", withLine("kept round 1", "kept round 2"), "another version"},
        {"a row of nine slots", withLine("row ..4......5", "row ..4.....5"), "row 1"},
        {"a seventh colour", withLine("row 0123450123", "row 0123456123"), "row 0"},
        {"a missing line", withLine("shots 14\n", ""), "'shots' expected"},
        {"a word for a number", withLine("score 340", "score many"), "no number"},
        {"a negative score", withLine("score 340", "score -5"), "out of its range"},
        {"no rows", withLine("row 0123450123\nrow ..4......5\n", ""), "out of its range"},
        {"a colour out of range on the launcher", withLine("launcher 3 5", "launcher 3 6"), "out of its range"},
        {"a random position above 48 bits", withLine("random ", "random 9"), "out of its range"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(KeptRound::fromText(c.text, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}
