/*
 * Checks how parseCommandLine turns a list of arguments into an error text and a set of options.
 * An accepted list leaves the error empty, so several tests assert that before they read the
 * options. A refused list is judged by its exact message, which names the option and, for a bad
 * value, repeats that value. The tests share no state, so each can run alone and in any order.
 */
#include <gtest/gtest.h>

#include "host/desktop/CommandLine.h"

using desktop::parseCommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
    auto result =
        parseCommandLine({"--lang",  "pt_BR",        "--tv",       "--window", "1280x720",    "--data-dir",   "/tmp/d",
                          "--seed",  "42",           "--headless", "--frames", "120",         "--screenshot", "out.png",
                          "--stats", "--fullscreen", "--store",    "cancel",   "--frame-log", "frames.txt"});
    ASSERT_EQ(result.error, "");
    const auto& o = result.options;
    EXPECT_EQ(o.language, "pt_BR");
    EXPECT_TRUE(o.tv && o.headless && o.stats && o.fullscreen && o.windowSizeGiven);
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.storeAnswer, desktop::DesktopHost::StoreAnswer::Cancel);
    // Without --store the answer is Buy, so a plain run sells; "fail" and "cancel" replace that
    // default.
    EXPECT_EQ(parseCommandLine({"--store", "fail"}).options.storeAnswer, desktop::DesktopHost::StoreAnswer::Fail);
    EXPECT_EQ(parseCommandLine({}).options.storeAnswer, desktop::DesktopHost::StoreAnswer::Buy);
    EXPECT_EQ(o.frameLog, "frames.txt");
}

TEST(CommandLineTest, AReplayRunsHeadlessAndAWindowShowsItsLastFrameWhenItsLengthIsKnown) {
    // A replay turns headless on by itself, and --show turns it off again. In both forms the
    // screenshot is accepted without --frames.
    auto replay = parseCommandLine({"--replay", "bug.session", "--screenshot", "end.png"});
    ASSERT_EQ(replay.error, "");
    EXPECT_TRUE(replay.options.headless);
    EXPECT_EQ(replay.options.replay, "bug.session");

    auto shown = parseCommandLine({"--replay", "bug.session", "--show", "--screenshot", "end.png"});
    ASSERT_EQ(shown.error, "");
    EXPECT_FALSE(shown.options.headless);

    // With a window and no replay, --frames is what makes the screenshot acceptable: it says which
    // frame is the last, here after 600.
    auto window = parseCommandLine({"--record", "s.session", "--frames", "600", "--screenshot", "end.png"});
    ASSERT_EQ(window.error, "");
    EXPECT_FALSE(window.options.headless);
    EXPECT_EQ(window.options.record, "s.session");
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
    const std::string windowRule = " (WxH, 64 to 7680 pixels a side and at most 7680x4320 in all)";
    // Each side and the whole area have limits of their own. 7681x1000 has only 7,681,000 pixels
    // but one side too long, while 7680x4321 keeps both sides legal and has 33,185,280 pixels,
    // 7680 more than 7680x4320 allows.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "bad value 'ten' for --frames"},
        {{"--frames", "-1"}, "bad value '-1' for --frames"},
        {{"--window", "800"}, "bad value '800' for --window" + windowRule},
        {{"--window", "10x10"}, "bad value '10x10' for --window" + windowRule},
        {{"--window", "16384x16384"}, "bad value '16384x16384' for --window" + windowRule},
        {{"--window", "7681x1000"}, "bad value '7681x1000' for --window" + windowRule},
        {{"--window", "7680x4321"}, "bad value '7680x4321' for --window" + windowRule},
        {{"--seed", "-3"}, "bad value '-3' for --seed"},
        {{"--store", "maybe"}, "bad value 'maybe' for --store"},
        {{"--screenshot", "a.png"}, "--screenshot needs --headless, --replay or --frames"},
        {{"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay do not go together"},
        {{"--replay"}, "option --replay needs a value"},
        {{"--record", "a.txt", "--headless"}, "--record needs a window"},
        {{"--show"}, "--show needs --replay"},
        {{"--replay", "b.txt", "--show", "--headless"}, "--show and --headless do not go together"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(parseCommandLine(arguments).error, error);
    }
}

TEST(CommandLineTest, ATvWindowIsLandscapeUnlessASizeIsGiven) {
    // The default 540x960 becomes 960x540 with --tv, but a given size stays as it is. Both orders
    // of --tv and --window are tried, since the result must not depend on which comes first.
    const struct {
        std::vector<std::string> arguments;
        int width;
        int height;
    } cases[] = {
        {{}, 540, 960},
        {{"--tv"}, 960, 540},
        {{"--tv", "--headless"}, 960, 540},
        {{"--window", "700x800", "--tv"}, 700, 800},
        {{"--tv", "--window", "700x800"}, 700, 800},
    };
    for (const auto& c : cases) {
        const auto options = parseCommandLine(c.arguments).options;
        EXPECT_EQ(options.windowWidth, c.width) << c.arguments.size();
        EXPECT_EQ(options.windowHeight, c.height) << c.arguments.size();
    }
}

TEST(CommandLineTest, FramesZeroMeansUntilClosedAndNoneGivenIsLeftToTheRun) {
    auto zero = parseCommandLine({"--frames", "0"});
    ASSERT_EQ(zero.error, "");
    EXPECT_EQ(zero.options.frames, 0);
    // Not given is different from 0, so a caller has to test has_value() before reading the
    // number.
    EXPECT_FALSE(parseCommandLine({}).options.frames.has_value());
}

TEST(CommandLineTest, TakesEveryWindowFromTheSmallestToAnEightKScreen) {
    // The limits themselves are accepted. 4320x7680 shows that the largest size is not bound to
    // landscape: the same area passes upright too.
    const struct {
        const char* size;
        int width;
        int height;
    } cases[] = {{"64x64", 64, 64}, {"3840x2160", 3840, 2160}, {"7680x4320", 7680, 4320}, {"4320x7680", 4320, 7680}};
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine({"--window", c.size});
        EXPECT_EQ(parsed.error, "") << c.size;
        EXPECT_EQ(parsed.options.windowWidth, c.width) << c.size;
        EXPECT_EQ(parsed.options.windowHeight, c.height) << c.size;
    }
}
