/*
 * Checks reading and writing of property lists against fixture files and against Python's
 * plistlib. everything() builds in C++ the values expected from everything.plist, and serves both
 * as the result to read and as the data to write. Reads by name go through the temporary resource
 * root, where SetUp copies the fixtures, while getValueMapFromData takes the XML directly. Broken
 * input must give an empty result and one log record with the reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "AppTest.h"
#include "engine/app/FileUtils.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

// Found from the path the compiler was given for this source, so the source tree must be present
// when the tests run.
const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures";

// The values of EVERYTHING in fixtures/make_plists.py.
ValueMap everything() {
    // Mixes value types in one array and includes an empty array and an empty dictionary, which
    // must not get lost.
    ValueVector list{Value(1),
                     Value("two"),
                     Value(3.5),
                     Value(false),
                     Value(ValueMap{{"inner", Value("dict")}}),
                     Value(ValueVector{}),
                     Value(ValueMap{})};
    ValueMap deeper{{"level", Value(2)}, {"names", Value(ValueVector{Value("Ala"), Value("Ola")})}};
    // Must stay equal to the Python table, key for key. It covers markup characters in keys and
    // text, spaces that must not be trimmed and both limits of a 64-bit integer. The shift by 40
    // starts from std::int64_t because a 32-bit int is too narrow for it.
    return {
        {"plain", Value("hello")},
        {"entities", Value("Fish & Chips <hot> \"quoted\" 'single' > done")},
        {"polish", Value("Zażółć gęślą jaźń")},
        {"mixed scripts", Value("Größe – Ελληνικά – 日本語 – 🎈")},
        {"empty", Value("")},
        {"spaces", Value("  kept as they are  ")},
        {"multi line", Value("first\nsecond")},
        {"klucz żółw & co", Value("non-ASCII key with an entity")},
        {"zero", Value(0)},
        {"negative", Value(-42)},
        {"large", Value(std::int64_t{1} << 40)},
        {"int64 max", Value(std::numeric_limits<std::int64_t>::max())},
        {"int64 min", Value(std::numeric_limits<std::int64_t>::min())},
        {"quarter", Value(3.25)},
        {"negative half", Value(-0.5)},
        {"tiny", Value(1e-7)},
        {"huge", Value(1e100)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"list", Value(list)},
        {"nested", Value(ValueMap{{"level", Value(1)}, {"deeper", Value(deeper)}})},
    };
}

class PropertyListTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* fixture : {"everything.plist", "menu-array.plist", "dates-and-data.plist"}) {
            fs::copy_file(kFixtures / fixture, resources() / fixture);
        }
    }
    FileUtils* files() { return FileUtils::getInstance(); }
};

} // namespace

TEST_F(PropertyListTest, ReadsWhatPlistlibWroteValueForValue) {
    LogCapture log;
    ValueMap map = files()->getValueMapFromFile("everything.plist");
    for (const auto& [key, value] : everything()) {
        SCOPED_TRACE(key);
        // Stops the test on a missing key, since at() would throw.
        ASSERT_EQ(map.count(key), 1u);
        EXPECT_EQ(map.at(key), value);
    }
    // The loop looks only for expected keys; the size shows that there are no extra ones.
    EXPECT_EQ(map.size(), everything().size());
    EXPECT_EQ(files()->getValueVectorFromFile("menu-array.plist"),
              (ValueVector{Value("first"), Value(2), Value(ValueMap{{"third", Value(true)}})}));
    // Dates and binary data arrive as strings: the date in its written form, the data as base64
    // text that is not decoded.
    EXPECT_EQ(
        files()->getValueMapFromFile("dates-and-data.plist"),
        (ValueMap{
            {"when", Value("2026-12-23T06:24:25Z")},
            {"blob",
             Value("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==")}}));
    EXPECT_TRUE(log.records().empty());
}

TEST_F(PropertyListTest, CharacterReferencesBecomeUtf8) {
    // References may be decimal or hexadecimal and may stand in keys too. &#x119; gives two bytes
    // of UTF-8, while &#x1F388; lies beyond 16 bits and gives four.
    ValueMap map = files()->getValueMapFromData(
        "<plist><dict><key>k&#x119;y</key><string>&#233;&#x1F388;&quot;&apos;</string></dict></plist>");
    EXPECT_EQ(map, (ValueMap{{"kęy", Value("é🎈\"'")}}));
}

TEST_F(PropertyListTest, BrokenListsGiveNothingAndOneLineSayingWhy) {
    const std::string good = readFile(kFixtures / "everything.plist");
    struct Case {
        std::string name;
        std::string xml;
        std::string why;
    };
    // `why` is a part of the expected message. The rows that cut `good` depend on its length: a
    // change to everything.plist can move the cut to another kind of place and so change the
    // message. The integer 18446744073709551616 is 2 to the power 64, too large for any 64-bit
    // type. The entity row expects a refusal at the declaration of 'a', before &b; could be
    // expanded.
    const Case cases[] = {
        {"empty file", "", "no element found"},
        {"not XML", "RubineNumber=5", "not well-formed"},
        {"cut in the header", good.substr(0, 60), "syntax error"},
        {"cut in half", good.substr(0, good.size() / 2), "unclosed token"},
        {"cut before the end", good.substr(0, good.size() - 4), "line"},
        {"mismatched tags", "<plist><dict><key>a</key><string>x</dict></plist>", "mismatched tag"},
        {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>", "<colour>"},
        {"value without a key", "<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"key without a value", "<plist><dict><key>a</key></dict></plist>", "key 'a' has no value"},
        {"key in an array", "<plist><array><key>a</key></array></plist>", "<key>"},
        {"element inside text", "<plist><dict><key>a</key><string><b/></string></dict></plist>", "inside a text"},
        {"bad integer", "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>", "bad integer '12abc'"},
        {"integer out of range", "<plist><dict><key>a</key><integer>18446744073709551616</integer></dict></plist>",
         "bad integer"},
        {"bad real", "<plist><dict><key>a</key><real>one</real></dict></plist>", "bad real 'one'"},
        {"two roots", "<plist><dict/><dict/></plist>", "more than one root"},
        {"entity declaration",
         "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
         "<plist><dict><key>k</key><string>&b;</string></dict></plist>",
         "entity declaration 'a'"},
        {"array at the root", "<plist><array/></plist>", "does not hold a dictionary"},
        {"no value", "<plist/>", "no value"},
        {"nested without end",
         "<plist><dict><key>k</key>" +
             [] {
                 std::string deep;
                 // 20000 open arrays go far beyond the limit of 256. None of them is closed, so
                 // the expected message also shows that the depth check acts before the mismatched
                 // end tag is reached.
                 for (int i = 0; i < 20000; ++i) {
                     deep += "<array>";
                 }
                 return deep;
             }() +
             "</dict></plist>",
         "nested deeper than 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own file name: a broken file is reported once, so a shared name could
        // silence the later rows.
        const std::string name = "broken " + c.name + ".plist";
        writeFile(resources() / name, c.xml);
        LogCapture log;
        EXPECT_TRUE(files()->getValueMapFromFile(name).empty());
        ASSERT_EQ(log.records().size(), 1u);
        // Guarded by the size check above, which ends the test before an empty list is indexed.
        EXPECT_EQ(log.records()[0].level, LogLevel::Error);
        EXPECT_EQ(log.count("'" + name + "'"), 1u) << log.records()[0].message;
        EXPECT_EQ(log.count(c.why), 1u) << log.records()[0].message;
        // Read again, the same broken file is not reported again.
        EXPECT_TRUE(files()->getValueMapFromFile(name).empty());
        EXPECT_EQ(log.records().size(), 1u);
    }
}

TEST_F(PropertyListTest, WrongRootTypeOrMissingFileGivesEmptyAndOneLine) {
    struct Case {
        std::string name;
        bool askForArray;
        std::string why;
    };
    // The first two rows are well-formed lists asked for with the wrong root type. The last names
    // a file beside the root, where the usual refusal of resource names applies.
    const Case cases[] = {
        {"everything.plist", true, "does not hold an array"},
        {"menu-array.plist", false, "does not hold a dictionary"},
        {"missing.plist", false, "cannot read 'missing.plist'"},
        {"../everything.plist", true, "refusing resource '../everything.plist'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        bool empty = c.askForArray ? files()->getValueVectorFromFile(c.name).empty()
                                   : files()->getValueMapFromFile(c.name).empty();
        EXPECT_TRUE(empty);
        // One record also for the missing file: the parser must not add a complaint of its own
        // about empty data.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count(c.why), 1u) << log.records()[0].message;
    }
}

TEST_F(PropertyListTest, WrittenListsReadBackAndPlistlibReadsTheSameValues) {
    // A relative name is written below the writable directory, which is why the result is looked
    // for in data().
    ASSERT_TRUE(files()->writeValueMapToFile(everything(), "saved.plist"));
    const fs::path saved = data() / "saved.plist";
    std::string xml = readFile(saved);
    EXPECT_EQ(files()->getValueMapFromData(xml, "saved.plist"), everything());

    // Python loads the saved file and compares it with the table the fixtures come from. The
    // comparison is `!=`, so equal values give sys.exit(False), which is status 0; a failed import
    // or an unreadable file gives another status. The first argument is the folder holding
    // make_plists, the second the saved list. It needs python3 on the path.
    const std::string check = "python3 -c \"import plistlib, sys; sys.path.insert(0, sys.argv[1]); import make_plists; "
                              "sys.exit(plistlib.load(open(sys.argv[2], 'rb')) != make_plists.EVERYTHING)\" '" +
                              kFixtures.string() + "' '" + saved.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << xml;

    // Line breaks of either kind come back as they were written.
    ValueMap breaks{{"text", Value("one\r\ntwo\rthree\nfour")}};
    // XML parsers turn \r\n and a lone \r into \n, so carriage returns come back only if the
    // writer puts them down as character references.
    ASSERT_TRUE(files()->writeValueMapToFile(breaks, "breaks.plist"));
    EXPECT_EQ(files()->getValueMapFromData(readFile(data() / "breaks.plist"), "breaks.plist"), breaks);

    // Begins after the successful writes, so that it holds only what the refused one logs.
    LogCapture log;
    EXPECT_FALSE(files()->writeValueMapToFile(everything(), "../escaped.plist"));
    // From data/ the name leads to the folder above, so this is where the file would have
    // appeared.
    EXPECT_FALSE(fs::exists(outside() / "escaped.plist"));
    EXPECT_EQ(log.count("'../escaped.plist'"), 1u);
}
