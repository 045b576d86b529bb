// The application package: every file the game reads exists and decodes, the bubble sheet
// holds its frames, and the string tables carry every key the game looks up.
#include "resource_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using namespace resources;
namespace fs = std::filesystem;

const std::string kResources = TUVIK_RESOURCES_DIR;

struct Manifest {
    std::vector<std::string> files;
    std::set<std::string> sheetFrames;
};

// The manifest lists one file a line; indented "frame NAME" lines name the sprite-sheet frames.
const Manifest& manifest() {
    // Parsed on the first call, then shared by the test generators and the test bodies.
    static const Manifest parsed = [] {
        Manifest m;
        std::istringstream lines(readFile(TUVIK_MANIFEST_FILE).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // The prefix is 8 characters long with its two leading spaces, so "  frame red.png"
            // gives "red.png". It is tested before the file branch, which would otherwise take the
            // line for a path; empty lines and those starting with # are dropped.
            if (line.rfind("  frame ", 0) == 0)
                m.sheetFrames.insert(line.substr(8));
            else if (!line.empty() && line[0] != '#')
                m.files.push_back(line);
        }
        return m;
    }();
    return parsed;
}

// Matches by plain prefix and suffix and keeps the manifest's order, so the folder is passed with
// its closing slash.
std::vector<std::string> manifestFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> files;
    for (const std::string& f : manifest().files)
        if (f.starts_with(folder) && f.ends_with(extension))
            files.push_back(f);
    return files;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name and wants no name
// twice in a suite. "bubbles/balls.plist" becomes "bubbles_balls_plist"; paths that differ only in
// punctuation would clash.
std::string testNameOf(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Parses a plist file into its XML tree and top-level dictionary, failing the test otherwise.
struct LoadedPlist {
    // Owns the elements that dict points into, so the two travel together. Moving the struct moves
    // the owning pointer and leaves the elements where they are.
    std::unique_ptr<XmlElement> tree;
    PlistDict dict;
};

std::optional<LoadedPlist> loadPlist(const std::string& relativePath) {
    std::optional<std::string> text = readFile(kResources + "/" + relativePath);
    if (!text) {
        ADD_FAILURE() << relativePath << ": cannot be read";
        return std::nullopt;
    }
    std::string error;
    LoadedPlist loaded{parseXml(*text, error), {}};
    // Without a tree the dictionary step is skipped, so error still holds the parser's message;
    // with one, it holds the reason why the root was refused.
    std::optional<PlistDict> dict = loaded.tree ? plistDict(*loaded.tree, error) : std::nullopt;
    if (!dict) {
        ADD_FAILURE() << relativePath << ": " << error;
        return std::nullopt;
    }
    loaded.dict = std::move(*dict);
    return loaded;
}

// ---------------------------------------------------------------- every manifest file

void expectPngDecodes(const std::string& path) {
    std::string error;
    std::optional<ImageSize> size = decodePng(path, error);
    // ASSERT returns from this helper only: it keeps a missing size from being read, while the
    // calling test runs on.
    ASSERT_TRUE(size) << path << ": " << error;
    EXPECT_GT(size->width, 0u);
    EXPECT_GT(size->height, 0u);
}

void expectFontUsable(const std::string& path) {
    std::string error;
    std::optional<BmFont> font = parseBmFont(readFile(path).value_or(""), error);
    ASSERT_TRUE(font) << path << ": " << error;
    EXPECT_NEAR(font->lineHeight, 64, 6) << "line height";
    // The default of -1 equals no size, so a count that was never filled in fails as well.
    EXPECT_EQ(font->declaredChars, static_cast<int>(font->chars.size())) << "chars count";
    EXPECT_GT(font->kernings, 0) << "kerning pairs";
    ASSERT_EQ(font->pages.size(), 1u) << "the game finds a font's texture by its name, so one page";
    std::string page = (fs::path(path).parent_path() / font->pages[0]).string();
    std::optional<ImageSize> pageSize = decodePng(page, error);
    ASSERT_TRUE(pageSize) << page << ": " << error;
    EXPECT_EQ(static_cast<int>(pageSize->width), font->scaleW);
    EXPECT_EQ(static_cast<int>(pageSize->height), font->scaleH);
    // A glyph may touch the page's edge: with x 500 and width 12 on a page 512 wide the sum is
    // 512, which still passes.
    for (const BmFont::Char& c : font->chars)
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= font->scaleW && c.y + c.height <= font->scaleH)
            << "char " << c.id << " lies outside its page";
}

class PackageFile : public testing::TestWithParam<std::string> {};

// The extension picks the check, and one without a branch fails, so a new kind of file in the
// manifest needs a branch of its own here.
TEST_P(PackageFile, ExistsAndDecodes) {
    const std::string path = kResources + "/" + GetParam();
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    if (GetParam().ends_with(".png")) {
        expectPngDecodes(path);
    } else if (GetParam().ends_with(".plist")) {
        loadPlist(GetParam());
    } else if (GetParam().ends_with(".fnt")) {
        expectFontUsable(path);
    } else if (GetParam().ends_with(".mp3")) {
        EXPECT_EQ(mp3SampleRate(readFile(path).value_or("")), 44100) << "no 44.1 kHz MPEG audio frame at the start";
    } else {
        FAIL() << "no check for the kind of " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Manifest, PackageFile, testing::ValuesIn(manifest().files), testNameOf);

// ---------------------------------------------------------------- the bubble sheet

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads the sheet's text form of a rectangle: "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40. Fewer
// than four numbers give nullopt.
std::optional<Rect> parseRect(const std::string& text) {
    Rect r;
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4)
        return std::nullopt;
    return r;
}

TEST(SpriteSheet, HoldsTheManifestFramesInsideItsTexture) {
    std::optional<LoadedPlist> sheet = loadPlist("bubbles/balls.plist");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->dict.count("frames") && sheet->dict.count("metadata"));
    // Both maps point into the sheet's tree, so the sheet has to outlive them.
    PlistDict frames = dictEntries(*sheet->dict["frames"]);
    PlistDict metadata = dictEntries(*sheet->dict["metadata"]);
    ASSERT_TRUE(metadata.count("textureFileName"));
    std::string error;
    std::optional<ImageSize> texture = decodePng(kResources + "/bubbles/" + metadata["textureFileName"]->text, error);
    ASSERT_TRUE(texture) << error;

    std::set<std::string> names;
    for (const auto& [name, frame] : frames) {
        names.insert(name);
        PlistDict fields = dictEntries(*frame);
        ASSERT_TRUE(fields.count("frame") && fields.count("rotated")) << name;
        std::optional<Rect> r = parseRect(fields["frame"]->text);
        ASSERT_TRUE(r) << name << ": frame " << fields["frame"]->text;
        // A frame must have an area, and its right and bottom edges may coincide with those of the
        // texture.
        EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->w > 0 && r->h > 0 && r->x + r->w <= static_cast<int>(texture->width) &&
                    r->y + r->h <= static_cast<int>(texture->height))
            << name << " lies outside the texture";
        // A plist writes a boolean as an element called true or false, so the value is the
        // element's name and not its text.
        EXPECT_EQ(fields["rotated"]->name, "false") << name << " is stored rotated";
    }
    // Equality works both ways: a frame missing from the sheet and one that the manifest does not
    // list both fail.
    EXPECT_EQ(names, manifest().sheetFrames);
}

// ---------------------------------------------------------------- string tables

// Every key the game looks up in a string table.
const std::vector<std::string> kGameKeys = {
    "Pause",
    "SaveFailedString",
    "ProgressUnreadableString",
    "TwitterShareGameOverString",
    "BestScore",
    "GetSocre",
    "NewHighScoreString",
    "BeatImageString",
    "MyScoreImageString",
    "Free",
    "ElixierPrice4",
    "NoBottle",
    "RefillString",
    "TwitterFree",
    "TwitterShareDefaultString",
    "Elixier",
    "Rubine",
    "ElixierShopString",
    "ElixierPrice1",
    "ElixierPrice2",
    "ElixierPrice3",
    "ElixierTime1",
    "ElixierTime2",
    "ElixierTime3",
    "RubineShopString1",
    "RubineShopString2",
    "NoADs",
    "RestoreString",
    "Price_50",
    "Price_100",
    "Price_200",
    "Price_600",
    "Price_1200",
    "Price_2000",
    "Price_50_NoAD",
    "AndroidPolicyString",
    "Ok",
    "credits_title",
    "credits_dev",
    "credits_copyright",
    "Inactive1Days",
    "Inactive2Days",
    "Inactive3Days",
    "Inactive4Days",
    "Inactive7Days",
    "Inactive14Days",
};
const std::vector<std::string> kPlaceholders = {"<points>", "<link>"};

class StringTable : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        table_ = loadPlist(GetParam());
        english_ = loadPlist("myStrings/MyStrings_en.plist");
        // loadPlist records a failure without ending the test, so this skip is what keeps the test
        // bodies from reading an empty optional.
        if (!table_ || !english_)
            GTEST_SKIP() << "the table does not parse (reported above)";
    }
    // A missing key and a value that is not a string element both come back as empty text. The
    // table passed in must have been loaded.
    std::string text(const std::optional<LoadedPlist>& t, const std::string& key) const {
        auto it = t->dict.find(key);
        return it == t->dict.end() || it->second->name != "string" ? std::string() : it->second->text;
    }
    std::optional<LoadedPlist> table_, english_;
};

TEST_P(StringTable, HasATextForEveryKeyTheGameLooksUp) {
    for (const std::string& key : kGameKeys)
        EXPECT_FALSE(text(table_, key).empty()) << key;
}

TEST_P(StringTable, KeepsThePlaceholdersOfTheEnglishTexts) {
    // Presence is compared in both directions: a placeholder that the English text lacks must be
    // absent from the translation too.
    for (const std::string& key : kGameKeys)
        for (const std::string& placeholder : kPlaceholders)
            EXPECT_EQ(text(table_, key).find(placeholder) != std::string::npos,
                      text(english_, key).find(placeholder) != std::string::npos)
                << key << " and " << placeholder;
}

TEST_P(StringTable, MarksExactlyOneLinkInThePolicyText) {
    const std::string policy = text(table_, "AndroidPolicyString");
    // In "See <terms>." open is 4 and close is 10, so 5 < 10 holds below. An empty span "<>" gives
    // 1 < 1 and fails, as does a closing bracket that comes before the opening one.
    const size_t open = policy.find('<'), close = policy.find('>');
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    EXPECT_LT(open + 1, close) << "the link span is empty";
    EXPECT_EQ(policy.find_first_of("<>", close + 1), std::string::npos) << "more than one span";
}

INSTANTIATE_TEST_SUITE_P(Languages, StringTable, testing::ValuesIn(manifestFiles("myStrings/", ".plist")), testNameOf);

} // namespace
