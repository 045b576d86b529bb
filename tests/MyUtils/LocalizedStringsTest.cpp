/*
 * Checks how the host's device language turns into a language code, localized texts and font
 * paths, and what lookups give when a table is absent or broken. The tests change the recording
 * host's language or the resource root, then call the static lookups of Helper, LocalizedStrings
 * and Common straight away. The language, the root and the FileUtils singleton are shared state,
 * so each expectation depends on what was set just before it. Failed lookups are expected to give
 * an empty string.
 */
#include "MyUtils/LocalizedStrings.h"

#include <filesystem>
#include <fstream>

#include "MyUtils/Common.h"
#include "engine/testing/LogCapture.h"
#include "platform/Helper.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/GameTest.h"

namespace {
// Well-formed XML whose root is an array, so it gets past parsing and fails only because a string
// table has to be a dictionary.
constexpr const char* kArrayPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
                                    "<string>Pause</string></array></plist>\n";
} // namespace

class LocalizedStringsTest : public GameTest {
protected:
    // Tests write its language field directly, and the next lookup has to see the new value.
    RecordingHost host;
};

// Code, texts and font are chosen separately: the RU row expects English words with the
// specialFonts folder, and the CN rows expect English words with the plain font. The region does
// not matter in these rows, so pt_BR and pt_PT both give PR. Indonesian is recognized as "in",
// while "id" falls back to EN like the empty language.
TEST_F(LocalizedStringsTest, TheDeviceLanguageChoosesCodeTextsAndFonts) {
    const struct {
        const char* device;
        const char* code;
        const char* free;    // "Free" in the table used
        const char* elixier; // "Elixier" in the table used
        const char* font;    // what "fonts/button_white.fnt" becomes
    } cases[] = {
        {"en_US", "EN", "Free", "Elixir", "fonts/button_white.fnt"},
        {"de_AT", "DE", "Gratis", "Elixier", "fonts/button_white.fnt"},
        {"fr", "FR", "Gratuit", "Élixir", "fonts/pl/button_white.fnt"},
        {"in", "IN", "Free", "Elixir", "fonts/pl/button_white.fnt"},
        {"id", "EN", "Free", "Elixir", "fonts/button_white.fnt"},
        {"it", "IT", "Gratis", "Elisir", "fonts/pl/button_white.fnt"},
        {"pl", "PL", "Za darmo", "Eliksir", "fonts/pl/button_white.fnt"},
        {"pt_BR", "PR", "Free", "Elixir", "fonts/pl/button_white.fnt"},
        {"pt_PT", "PR", "Free", "Elixir", "fonts/pl/button_white.fnt"},
        {"ru_RU", "RU", "Free", "Elixir", "fonts/specialFonts/button_white.fnt"},
        {"es_MX", "SP", "Gratis", "Elixir", "fonts/pl/button_white.fnt"},
        {"tr", "TR", "Ücretsiz", "İksir", "fonts/pl/button_white.fnt"},
        {"zh_CN", "CN", "Free", "Elixir", "fonts/button_white.fnt"},
        {"zh_TW", "CN", "Free", "Elixir", "fonts/button_white.fnt"},
        {"", "EN", "Free", "Elixir", "fonts/button_white.fnt"},
    };
    // Nothing is reset between rows, so a table kept from the previous language would show up
    // here: after en_US gives "Free", de_AT must give "Gratis" on the very next lookup.
    for (const auto& c : cases) {
        host.language = c.device;
        EXPECT_EQ(Helper::getCurLanguageString(), c.code) << c.device;
        EXPECT_EQ(LocalizedStrings::getStringByKey("Free"), c.free) << c.device;
        EXPECT_EQ(LocalizedStrings::getStringByKey("Elixier"), c.elixier) << c.device;
        EXPECT_EQ(Common::getFontNameByLanguage("fonts/button_white.fnt"), c.font) << c.device;
    }
}

TEST_F(LocalizedStringsTest, AHostWithoutTheLanguageGivesEnglish) {
    // With no current host there is nobody to ask for the language, and the lookups must still
    // answer in English instead of failing.
    Host::setCurrent(nullptr);
    EXPECT_EQ(Helper::getCurLanguageString(), "EN");
    EXPECT_EQ(LocalizedStrings::getStringByKey("Free"), "Free");
}

TEST_F(LocalizedStringsTest, BackslashNBecomesALineBreak) {
    EXPECT_EQ(LocalizedStrings::getStringByKey("credits_copyright"), "© 2026 Kelvora Games\nAll rights reserved.");
    EXPECT_EQ(LocalizedStrings::getStringByKey("Pause"), "Pause");

    // In memory this is a backslash followed by the letter n, not a line break. The doubled pair
    // checks that neighbouring matches are both replaced.
    std::string text = "a\\nb\\n\\nc";
    LocalizedStrings::replaceAll(text, "\\n", "\n");
    EXPECT_EQ(text, "a\nb\n\nc");
    // The replacement contains the search text. The first "a" becomes "aa", the search resumes at
    // index 2 and finds the original second "a", giving four letters. Resuming at the insertion
    // point would match forever.
    std::string grows = "aa";
    LocalizedStrings::replaceAll(grows, "a", "aa"); // goes on after what it put in
    EXPECT_EQ(grows, "aaaa");
    // An empty search text would match at every position, so it has to leave the text unchanged.
    std::string same = "abc";
    LocalizedStrings::replaceAll(same, "", "x");
    EXPECT_EQ(same, "abc");
}

TEST_F(LocalizedStringsTest, MissingKeysAndTablesReadEmptyWithoutALogLine) {
    engine::testing::LogCapture log;
    EXPECT_EQ(LocalizedStrings::getStringByKey("NoSuchKey"), "");
    // The writable folder holds no tables. The lookup above already went through the normal root,
    // so an empty "Pause" also shows that a table read earlier is not used after the root changes.
    engine::FileUtils::getInstance()->setResourceRoot(engine::FileUtils::getInstance()->getWritablePath());
    EXPECT_EQ(LocalizedStrings::getStringByKey("Pause"), "");
    EXPECT_TRUE(log.records().empty());
}

// Only an absent table is quiet: one that is there but cannot be read is a broken package.
TEST_F(LocalizedStringsTest, ATableThatIsThereButUnreadableReadsEmptyWithOneLogLine) {
    namespace fs = std::filesystem;
    // Each case fails at a different stage: a folder cannot be read as a file, the garbage does
    // not parse, and the array parses but has the wrong root type. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*breakTable)(const fs::path& table);
    } cases[] = {
        {"a folder", [](const fs::path& table) { fs::create_directory(table); }},
        {"garbage", [](const fs::path& table) { std::ofstream(table) << "\x01\x02 not a property list"; }},
        {"a list, not a dictionary", [](const fs::path& table) { std::ofstream(table) << kArrayPlist; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate root per case keeps one broken table from getting in the way of the next. The
        // path is built before destroyInstance because it needs the instance's writable path.
        const fs::path root = fs::path(engine::FileUtils::getInstance()->getWritablePath()) / c.name;
        // Creates just the parent folder, leaving the table's own path free for breakTable to fill
        // with a folder or a file.
        fs::create_directories(root / "myStrings");
        c.breakTable(root / "myStrings" / "MyStrings_en.plist");
        engine::FileUtils::destroyInstance(); // forgets which files it has reported
        engine::FileUtils::getInstance()->setResourceRoot(root.string());
        // A new capture per case starts the count at zero. The two lookups below must then share a
        // single log line, since the fault is reported once per file and not once per key.
        engine::testing::LogCapture log;
        EXPECT_EQ(LocalizedStrings::getStringByKey("Pause"), "");
        EXPECT_EQ(LocalizedStrings::getStringByKey("Free"), "");
        EXPECT_EQ(log.count("myStrings/MyStrings_en.plist"), 1u) << testing::PrintToString(log.records().size());
    }
}

// The second row shows the limit: "<points> and <points>" becomes "1234 and <points>". A text
// without the placeholder comes back unchanged.
TEST_F(LocalizedStringsTest, OnlyTheFirstPlaceholderIsReplaced) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"I scored <points> points!", "I scored 1234 points!"},
        {"<points> and <points>", "1234 and <points>"},
        {"no placeholder", "no placeholder"},
        {"<points>", "1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::replacePlaceholderString(c.text, "<points>", "1234"), c.result) << c.text;
    }
}

// A requested path may already point into fonts/pl. Polish leaves it there, Russian moves it to
// fonts/specialFonts, and German returns it as given. The highscore_red row stands for a font
// without variants, which keeps its path in all three languages.
TEST_F(LocalizedStringsTest, FontTableByLanguage) {
    const struct {
        const char* requested;
        const char* pl;
        const char* special;
    } cases[] = {
        {"fonts/button_whitepink.fnt", "fonts/pl/button_whitepink.fnt", "fonts/specialFonts/button_whitepink.fnt"},
        {"fonts/upper_black.fnt", "fonts/pl/upper_black.fnt", "fonts/specialFonts/upper_black.fnt"},
        {"fonts/upper_score_black.fnt", "fonts/pl/upper_score_black.fnt", "fonts/specialFonts/upper_score_black.fnt"},
        {"fonts/upper_whiteblack.fnt", "fonts/pl/upper_whiteblack.fnt", "fonts/specialFonts/upper_whiteblack.fnt"},
        {"fonts/panel_pink.fnt", "fonts/pl/panel_pink.fnt", "fonts/specialFonts/panel_pink.fnt"},
        {"fonts/pl/panel_pink.fnt", "fonts/pl/panel_pink.fnt", "fonts/specialFonts/panel_pink.fnt"},
        {"fonts/pl/panel_blue.fnt", "fonts/pl/panel_blue.fnt", "fonts/specialFonts/panel_blue.fnt"},
        {"fonts/highscore_red.fnt", "fonts/highscore_red.fnt", "fonts/highscore_red.fnt"},
    };
    for (const auto& c : cases) {
        host.language = "de";
        EXPECT_EQ(Common::getFontNameByLanguage(c.requested), c.requested);
        host.language = "pl";
        EXPECT_EQ(Common::getFontNameByLanguage(c.requested), c.pl);
        host.language = "ru";
        EXPECT_EQ(Common::getFontNameByLanguage(c.requested), c.special);
        // The language is still "ru" here, so this looks for the Russian variant on disk; the
        // German and Polish results are compared as text only.
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(Common::getFontNameByLanguage(c.requested)))
            << c.special;
    }
}
