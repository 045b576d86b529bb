/*
 * Checks how FileUtils turns names into paths, reads files and chooses its default folders. The
 * tests place files inside and beside the temporary resource root and compare the returned paths
 * or contents with what was written. A LogCapture around the failing calls checks that the message
 * names the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTest.h"
#include "engine/app/FileUtils.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public AppTest {
protected:
    FileUtils* files() { return FileUtils::getInstance(); }
};

} // namespace

TEST_F(FileUtilsTest, ResolvesNamesInsideTheRootAndRefusesEveryWayOut) {
    writeFile(resources() / "images" / "ball.png", "ball");
    writeFile(outside() / "secret.txt", "secret");
    // As text, this folder's path begins with the root's path. A plain prefix comparison would let
    // it in, so whole path parts must be compared.
    writeFile(outside() / "resources-twin" / "secret.txt", "secret");
    // Two links lead out of the root, one by way of a folder and one straight to a file; the third
    // stays inside. What counts is where a link ends, not where it lies.
    fs::create_directory_symlink(outside(), resources() / "link-out");
    fs::create_symlink(outside() / "secret.txt", resources() / "secret-link");
    fs::create_symlink(resources() / "images" / "ball.png", resources() / "ball-link.png");
    // The expected path is free of links too, since the temporary directory may itself be reached
    // through one.
    const fs::path ball = fs::canonical(resources() / "images" / "ball.png");

    struct Case {
        std::string name;
        std::string expected; // empty: refused
    };
    // A name that stays inside resolves even if nothing exists there, as not-there-yet.mp3 shows,
    // and an absolute path is accepted if it lies under the root. The length 33 is 15 + 1 + 17
    // bytes, which keeps the part behind the zero byte; without it the string would end at
    // ball.png, a name that is accepted.
    const Case cases[] = {
        {"images/ball.png", ball},
        {"./images/../images/ball.png", ball},
        {(resources() / "images" / "ball.png").string(), ball},
        {"ball-link.png", ball},
        {"sounds/not-there-yet.mp3", (fs::canonical(resources()) / "sounds" / "not-there-yet.mp3").string()},
        {"../secret.txt", ""},
        {"images/../../secret.txt", ""},
        {"nowhere/../../secret.txt", ""},
        {(outside() / "secret.txt").string(), ""},
        {(outside() / "resources-twin" / "secret.txt").string(), ""},
        {"/etc/passwd", ""},
        {"link-out/secret.txt", ""},
        {"secret-link", ""},
        {std::string("images/ball.png\0/../../secret.txt", 33), ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(log.count("refusing resource"), c.expected.empty() ? 1u : 0u);
        // Accepted names log nothing at all, not even the one whose file is missing, because
        // resolving does not read.
        EXPECT_EQ(log.records().size(), log.count("refusing resource"));
        if (c.expected.empty()) {
            // Comes after the counts, so that a message from this read cannot change them.
            EXPECT_EQ(files()->getStringFromFile(c.name), "");
        }
    }
}

TEST_F(FileUtilsTest, ReadsBytesAndTextAndNamesWhatCannotBeRead) {
    // The explicit length 8 keeps the bytes after the zero. The zero and the line break show that
    // reading neither stops early nor translates anything.
    const std::string bytes("\x89PNG\0\r\n\xff", 8);
    writeFile(resources() / "picture.png", bytes);
    writeFile(resources() / "notes" / "hello.txt", "Zażółć\n");

    std::vector<std::uint8_t> data = files()->getDataFromFile("picture.png");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getStringFromFile("notes/hello.txt"), "Zażółć\n");
    EXPECT_TRUE(files()->isFileExist("notes/hello.txt"));
    EXPECT_FALSE(files()->isFileExist("notes"));
    EXPECT_FALSE(files()->isFileExist("missing.txt"));

    for (const char* unreadable : {"missing.txt", "notes"}) {
        SCOPED_TRACE(unreadable);
        LogCapture log;
        EXPECT_TRUE(files()->getDataFromFile(unreadable).empty());
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count(std::string("'") + unreadable + "'"), 1u);
    }
}

TEST_F(FileUtilsTest, DefaultsLieNextToTheProgramAndInTheUsersDataFolder) {
    // Drops the instance on which SetUp chose both paths; the next getInstance() starts from the
    // defaults.
    FileUtils::destroyInstance();
    EXPECT_EQ(files()->getResourceRoot(), (fs::read_symlink("/proc/self/exe").parent_path() / "Resources").string());

    struct Case {
        const char* dataHome; // null: unset
        std::string expected;
    };
    const fs::path home = outside() / "home";
    const fs::path xdg = outside() / "xdg";
    const Case cases[] = {
        {xdg.c_str(), (xdg / "tuvik-bubble").string() + "/"},
        {nullptr, (home / ".local/share/tuvik-bubble").string() + "/"},
        {"relative/is/ignored", (home / ".local/share/tuvik-bubble").string() + "/"},
    };
    ::setenv("HOME", home.c_str(), 1);
    // One instance answers for each row, so the environment has to be read again on each call as
    // long as no path has been set. The unset and the relative value both lead to the folder under
    // HOME.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.dataHome) {
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(files()->getWritablePath(), c.expected);
        // Asking for the path has also created the folder.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }

    // A path set by hand wins over the environment; it gets its closing slash and its folder as
    // well.
    files()->setWritablePath((outside() / "chosen").string());
    EXPECT_EQ(files()->getWritablePath(), (outside() / "chosen").string() + "/");
    EXPECT_TRUE(fs::is_directory(outside() / "chosen"));
}
