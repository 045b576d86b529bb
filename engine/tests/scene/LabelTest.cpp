/*
 * Lays out text in bitmap fonts and checks the line count, the content size and the boxes of the
 * letters' sprites. A letter is reached by its index in the UTF-16 text, where spaces and line
 * breaks take an index too, so a position in the test string leads straight to its letter. The
 * later tests turn to the font data: numbers out of range, missing lines and files cut at chosen
 * bytes. There the log is part of the result, since a bad font has to be reported once however
 * many labels use it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Label.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TemporaryDirectory.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Needs the index of a visible letter: a space has no sprite, and its null pointer would be
// dereferenced here.
Rect letterBox(Label* label, int index) { return label->getLetter(index)->getBoundingBox(); }
} // namespace

TEST(LabelTest, WrapsAtTheSpacesUnderItsMaximumWidth) {
    Harness harness;
    const std::string text = "bubbles burst in groups of three";
    Label* label = Label::createWithBMFont("fonts/button_white.fnt", text, TextHAlignment::LEFT, 300);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_LE(label->getContentSize().width, 300);
    // Starts above any real letter, so the first one already counts as the start of a line.
    float previousTop = 1e9f;
    int lines = 0;
    for (int i = 0; i < label->getStringLength(); ++i) {
        Sprite* letter = label->getLetter(i);
        if (text[static_cast<std::size_t>(i)] == ' ') {
            EXPECT_EQ(letter, nullptr);
            continue;
        }
        ASSERT_NE(letter, nullptr) << i;
        Rect box = letterBox(label, i);
        EXPECT_LE(box.getMaxX(), 300.5f) << i;
        // A letter lower than the one before starts a line, and lines start after a space.
        if (box.getMaxY() < previousTop - label->getLineHeight() / 2) {
            // The first line is counted without looking back: its first letter has index 0, and
            // index - 1 would wrap around.
            if (lines++ > 0) {
                EXPECT_EQ(text[static_cast<std::size_t>(i) - 1], ' ') << "line broken inside a word at " << i;
            }
        }
        // Compared letter by letter with half a line height to spare, so that a short letter after
        // a tall one on the same line is not taken for a new line.
        previousTop = box.getMaxY();
    }
    EXPECT_EQ(lines, label->getStringNumLines());
}

TEST(LabelTest, EveryPolishLetterIsReachableByItsUtf16Index) {
    Harness harness;
    const std::u16string letters = u"Zażółć gęślą jaźń";
    Label* label = Label::createWithBMFont("fonts/pl/panel_pink.fnt", "Zażółć gęślą jaźń");
    ASSERT_NE(label, nullptr);
    // 17 UTF-16 units, the two spaces included. The same text is 26 bytes of UTF-8, so a label
    // counting bytes fails here.
    ASSERT_EQ(label->getStringLength(), static_cast<int>(letters.size()));
    Rect content(0, 0, label->getContentSize().width, label->getContentSize().height);
    float previousX = -1;
    for (int i = 0; i < label->getStringLength(); ++i) {
        if (letters[static_cast<std::size_t>(i)] == u' ') {
            EXPECT_EQ(label->getLetter(i), nullptr);
            continue;
        }
        Sprite* letter = label->getLetter(i);
        ASSERT_NE(letter, nullptr) << "no letter at " << i;
        const BMFontGlyph* glyph = label->getLetterDefinition(i);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->id, static_cast<std::uint32_t>(letters[static_cast<std::size_t>(i)]));
        EXPECT_GT(glyph->xAdvance, 0);
        Rect box = letterBox(label, i);
        EXPECT_GT(box.size.width, 0);
        // Just the centre has to lie inside, which leaves room for a glyph whose offsets push an
        // edge a little over the border.
        EXPECT_TRUE(content.containsPoint(Vec2(box.getMidX(), box.getMidY()))) << i;
        EXPECT_GT(box.getMidX(), previousX) << "letters run left to right";
        previousX = box.getMidX();
    }
}

TEST(LabelTest, LinesAlignAndTheTextSitsInItsBox) {
    Harness harness;
    Label* label = Label::createWithBMFont("fonts/button_white.fnt", "WIDE LINE\ni", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * label->getLineHeight());
    // "WIDE LINE" fills indices 0 to 8 and the line break takes 9, which leaves 10 for the 'i'.
    Rect i = letterBox(label, 10);
    EXPECT_NEAR(i.getMidX(), label->getContentSize().width / 2, 6);

    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    label->setDimensions(600, 400);
    EXPECT_EQ(label->getContentSize(), Size(600, 400));
    EXPECT_NEAR(letterBox(label, 10).getMaxX(), 600, 6);
    // Boxes are measured from the bottom, so the last of the lines, aligned to the bottom, starts
    // less than one line height up.
    EXPECT_LT(letterBox(label, 10).getMinY(), label->getLineHeight());
}

TEST(LabelTest, AnUnreadableFontGivesALabelWithNoLettersAndOneLogLine) {
    Harness harness;
    for (int use = 0; use < 3; ++use) {
        Label* label = Label::createWithBMFont("fonts/nothing.fnt", "x");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getStringLength(), 0);
        EXPECT_EQ(label->getLetter(0), nullptr);
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
        // The text is kept even though there are no letters to show it with.
        label->setString("still nothing");
        EXPECT_EQ(label->getString(), "still nothing");
    }
    EXPECT_EQ(harness.log().count("fonts/nothing.fnt"), 1u);
}

TEST(LabelTest, FontNumbersBeyondAnyFontLeaveTheirLineOutAndTheRestLaysOut) {
    // The width 2147483647 still fits a 32-bit int, so 'A' has to be turned down by a range check
    // and not by failing to parse. The first kerning amount does not fit at all; its line is
    // dropped and the next one for the same pair counts.
    const std::string text = "common lineHeight=40 base=30\n"
                             "page id=0 file=\"page.png\"\n"
                             "char id=65 x=0 y=0 width=2147483647 height=10 xoffset=2147483647 yoffset=0 "
                             "xadvance=2147483647 page=0\n"
                             "char id=66 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n"
                             // 2^32 + 66: must not wrap around onto 'B'
                             "char id=4294967362 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=99 page=0\n"
                             "kerning first=66 second=66 amount=-99999999999\n"
                             "kerning first=66 second=66 amount=-2\n";
    BMFont font;
    ASSERT_TRUE(font.parse(text, "fonts/test.fnt"));
    EXPECT_EQ(font.glyph(65), nullptr);
    ASSERT_NE(font.glyph(66), nullptr);
    // 99 here would mean that the id 4294967362 had been cut to 32 bits and had replaced 'B'.
    EXPECT_EQ(font.glyph(66)->xAdvance, 12);
    EXPECT_EQ(font.kerning(66, 66), -2);
    EXPECT_EQ(font.getGlyphCount(), 1u);
}

TEST(LabelTest, ACutOffOrOutOfRangeFontIsReportedOnceAndShowsWhatItHolds) {
    Harness harness;
    TemporaryDirectory folder;
    FileUtils::getInstance()->setResourceRoot(folder.path().string());
    Image(16, 16, Color4B::WHITE).saveToFile((folder.path() / "page.png").string(), true);
    // Announces three characters but holds one, so the header alone already makes a font that is
    // cut off.
    const std::string header = "common lineHeight=40 base=30\npage id=0 file=\"page.png\"\nchars count=3\n"
                               "char id=66 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    std::ofstream(folder.path() / "cut.fnt") << header; // two of the three characters missing
    // Has all three announced character lines, so the one thing wrong with it is the oversized
    // xadvance. The stream is a temporary and closes at the end of the statement, before the font
    // is loaded.
    std::ofstream(folder.path() / "huge.fnt")
        << header << "char id=67 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=99999999999 page=0\n"
        << "char id=68 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    for (const char* file : {"cut.fnt", "huge.fnt"}) {
        for (int use = 0; use < 2; ++use) {
            Label* label = Label::createWithBMFont(file, "BB");
            ASSERT_NE(label, nullptr);
            EXPECT_NE(label->getLetter(1), nullptr) << file;
        }
        // The quotes tie the count to this exact file name.
        EXPECT_EQ(harness.log().count(std::string("'") + file + "'"), 1u) << file;
    }
    EXPECT_TRUE(harness.log().contains("cut off"));
    EXPECT_TRUE(harness.log().contains("out of range"));
}

// A font file cut short anywhere, even in the middle of its last line, is reported: a
// half-written last kerning or character would otherwise pass as a whole one with zeros.
TEST(LabelTest, AFontCutAnywhereIsReportedOnce) {
    Harness harness;
    TemporaryDirectory folder;
    FileUtils::getInstance()->setResourceRoot(folder.path().string());
    std::ifstream file(std::string(TUVIK_RESOURCES_DIR) + "/fonts/button_white.fnt", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(whole.empty());
    std::vector<std::size_t> lineStarts;
    // The position after the last newline equals whole.size() and ends the loop, so the font has
    // to end in a newline.
    for (std::size_t start = 0; start < whole.size(); start = whole.find('\n', start) + 1) {
        lineStarts.push_back(start);
    }
    // A closing entry, so that the last line's end can be read from the next entry like that of
    // any other line.
    lineStarts.push_back(whole.size());
    const auto kernings = static_cast<std::size_t>(
        std::find(lineStarts.begin(), lineStarts.end(), whole.find("\nkernings ") + 1) - lineStarts.begin());
    ASSERT_LT(kernings, lineStarts.size() - 1) << "the font has no kernings to cut";
    // The header, the last characters and the kernings' head, and the last lines: every kind
    // of line cut at its start, its middle and its last character.
    std::vector<std::size_t> cuts;
    const std::size_t lines = lineStarts.size() - 1;
    for (std::size_t line = 0; line < lines; ++line) {
        const bool header = line < 6, seam = line + 2 >= kernings && line <= kernings + 1, tail = line + 3 >= lines;
        if (!header && !seam && !tail) {
            continue;
        }
        // A line at bytes 40 to 59 with its newline at 59 is cut at 40, 49 and 58. The file keeps
        // the bytes before the cut, so the last of these loses the final character and the
        // newline.
        const std::size_t start = lineStarts[line], end = lineStarts[line + 1] - 1; // at its newline
        // A file that ends before the kernings is a whole font without them (the last character
        // line's final digit, its unread channel, is no loss).
        if (line != kernings) {
            cuts.push_back(start);
        }
        cuts.push_back(start + (end - start) / 2);
        if (line + 1 != kernings) {
            cuts.push_back(end - 1);
        }
    }
    std::ofstream(folder.path() / "whole.fnt") << whole;
    // The control: if the whole font were reported too, the reports on the cut ones would prove
    // nothing.
    BMFont::load("whole.fnt");
    ASSERT_EQ(harness.log().count("whole.fnt"), 0u) << "the intact font is reported";
    int undetected = 0;
    for (std::size_t cut : cuts) {
        // A name for each cut keeps its log lines apart from those of the others.
        const std::string name = "cut-" + std::to_string(cut) + ".fnt";
        std::ofstream(folder.path() / name) << whole.substr(0, cut);
        BMFont::load(name);
        if (harness.log().count("'" + name + "'") != 1u) {
            ADD_FAILURE() << "cut at byte " << cut << " of " << whole.size() << " is reported "
                          << harness.log().count("'" + name + "'") << " times";
            // ADD_FAILURE lets the loop go on, so several bad cuts show in one run; the fifth ends
            // it to keep the output short.
            if (++undetected == 5) {
                break;
            }
        }
    }
}
