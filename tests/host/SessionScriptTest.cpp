/*
 * Pins down the text form of a recorded session, from writing to reading back. A session built in
 * memory is turned into text line by line, parsed again and compared field by field; other tests
 * hand the parser broken texts and compare its messages word for word. Failure shows in two
 * places, a result that tests false and a message in the caller's string. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include "host/desktop/SessionScript.h"

using desktop::SessionScript;
using engine::KeyCode;
using engine::ViewInput;

namespace {

SessionScript aSession() {
    SessionScript script;
    script.seed = 42;
    script.clockStart = 1766570000;
    script.windowWidth = 960;
    script.windowHeight = 540;
    script.tv = true;
    script.language = "pt_BR";
    // 270.123456f and 1.0f / 3 have no short decimal form, so a writer that rounds to a few digits
    // fails the round trip. Two inputs share frame 181: frames may repeat but not go back.
    script.inputs = {{181, {ViewInput::Kind::TouchBegin, 0, {270.123456f, 610.5f}, KeyCode::KEY_NONE}},
                     {181, {ViewInput::Kind::TouchMove, 0, {1.0f / 3, -0.25f}, KeyCode::KEY_NONE}},
                     {185, {ViewInput::Kind::TouchEnd, 2, {271, 612}, KeyCode::KEY_NONE}},
                     {190, {ViewInput::Kind::TouchCancel, 1, {0, 0}, KeyCode::KEY_NONE}},
                     {240, {ViewInput::Kind::KeyDown, 0, {}, KeyCode::KEY_BACK}},
                     {241, {ViewInput::Kind::KeyUp, 0, {}, KeyCode::KEY_BACK}},
                     {300, {ViewInput::Kind::Background, 0, {}, KeyCode::KEY_NONE}},
                     {302, {ViewInput::Kind::Foreground, 0, {}, KeyCode::KEY_NONE}}};
    // Must not lie before the last input, at frame 302, since parse refuses such an end line.
    script.frames = 420;
    return script;
}

std::string textOf(const SessionScript& script) {
    std::string text = script.headerText();
    for (const auto& timed : script.inputs) {
        text += SessionScript::inputLine(timed.frame, timed.input);
    }
    // With frames at 0 the text stops after the last input, as in a recording that broke off.
    return script.frames > 0 ? text + SessionScript::endLine(script.frames) : text;
}

} // namespace

TEST(SessionScriptTest, WhatIsWrittenReadsBackExactly) {
    const SessionScript written = aSession();
    std::string error;
    auto read = SessionScript::parse(textOf(written), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->clockStart, written.clockStart);
    EXPECT_EQ(read->frameStep, written.frameStep);
    EXPECT_EQ(read->windowWidth, 960);
    EXPECT_EQ(read->windowHeight, 540);
    EXPECT_TRUE(read->tv);
    EXPECT_EQ(read->language, "pt_BR");
    EXPECT_EQ(read->frames, 420);
    // An unequal count ends the test before the loop can index past the shorter list.
    ASSERT_EQ(read->inputs.size(), written.inputs.size());
    for (std::size_t i = 0; i < written.inputs.size(); ++i) {
        const auto& want = written.inputs[i];
        const auto& got = read->inputs[i];
        EXPECT_EQ(got.frame, want.frame) << i;
        EXPECT_EQ(got.input.kind, want.input.kind) << i;
        EXPECT_EQ(got.input.touchId, want.input.touchId) << i;
        // Bit for bit, or a replayed touch lands a pixel fraction away.
        EXPECT_EQ(got.input.at.x, want.input.at.x) << i;
        EXPECT_EQ(got.input.at.y, want.input.at.y) << i;
        EXPECT_EQ(got.input.key, want.input.key) << i;
    }
}

TEST(SessionScriptTest, ASessionThatBrokeOffPlaysASecondPastItsLastInputAndItsClockRunsOnFrames) {
    SessionScript script = aSession();
    EXPECT_EQ(script.framesToPlay(), 420);
    script.frames = 0;
    std::string error;
    auto read = SessionScript::parse(textOf(script), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->frames, 0);
    // The last input is at frame 302 and 60 frames follow it, which gives 362.
    EXPECT_EQ(read->framesToPlay(), 302 + 60);
    EXPECT_EQ(read->clockAt(0), 1766570000);
    // Frame 59 is still inside the first second, so the clock has not moved; 60 * 90 = 5400 frames
    // make 90 seconds.
    EXPECT_EQ(read->clockAt(59), 1766570000);
    EXPECT_EQ(read->clockAt(60 * 90), 1766570000 + 90);
}

TEST(SessionScriptTest, AFaultyFileIsRefusedWithItsLineAndReason) {
    const std::string header = "tuvik-bubble session 1\nseed 1\nclock 100\n";
    // Some of these values get past common number readers: strtof accepts nan, and strtoull wraps
    // -1 to a huge number. An input at frame 0 is refused too, so the first usable frame is 1.
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty file"},
        {"some notes\n", "line 1: not a session recording"},
        {"tuvik-bubble session 1\nseed 1\n", "line 2: the seed or the clock line is missing"},
        {header + "colour red\n", "line 4: unknown line 'colour'"},
        {header + "window 10x10\n", "line 4: bad value '10x10' for window"},
        {header + "frame-step 0\n", "line 4: bad value '0' for frame-step"},
        {header + "seed -1\n", "line 4: bad value '-1' for seed"},
        {header + "input 5 wiggle\n", "line 4: unknown input 'wiggle'"},
        {header + "input 5 touch-begin 0 1\n", "line 4: bad values for touch-begin"},
        {header + "input 5 touch-begin 0 1 nan\n", "line 4: bad values for touch-begin"},
        {header + "input 5 key-down six\n", "line 4: bad values for key-down"},
        {header + "input 5 background now\n", "line 4: bad values for background"},
        {header + "input 9 background\ninput 8 foreground\n",
         "line 5: an input needs a frame, no earlier than the one before"},
        {header + "input 0 background\n", "line 4: an input needs a frame, no earlier than the one before"},
        {header + "input 9 background\nend 8\n", "line 5: bad value '8' for end"},
        {header + "end 8\ninput 9 background\n", "line 5: nothing may follow the end line"},
    };
    for (const auto& [text, want] : cases) {
        std::string error;
        EXPECT_FALSE(SessionScript::parse(text, error)) << text;
        EXPECT_EQ(error, want) << text;
    }
}

TEST(SessionScriptTest, AMissingFileSaysSo) {
    std::string error;
    EXPECT_FALSE(SessionScript::load("/nonexistent/bug.session", error));
    // A search, not an equality, so the text around the path may differ.
    EXPECT_NE(error.find("cannot read /nonexistent/bug.session"), std::string::npos) << error;
}
