#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/backends/sdl/SdlPackageFiles.h"
#include "engine/base/PackageFiles.h"
#include "engine/base/WholeFile.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TemporaryDirectory.h"
#include "screens/GameScene.h"
#include "screens/MainMenuScene.h"

namespace fs = std::filesystem;

namespace {
class PackageThroughSdlTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PackageFiles::install(std::make_shared<engine::SdlPackageFiles>()); }
    void TearDown() override {
        engine::PackageFiles::install(nullptr);
        engine::FileUtils::destroyInstance();
    }
};
} // namespace

// What SDL's file streams read (on Android, the APK's assets) is what the folder holds.
TEST_F(PackageThroughSdlTest, EveryFileOfThePackageReadsAsTheFolderHoldsIt) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(TUVIK_RESOURCES_DIR);
    int compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TUVIK_RESOURCES_DIR)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = fs::relative(entry.path(), TUVIK_RESOURCES_DIR).string();
        std::vector<std::uint8_t> folder;
        std::string why;
        ASSERT_TRUE(engine::readWholeFile(entry.path().string(), folder, why)) << name << ": " << why;
        EXPECT_TRUE(files->isFileExist(name)) << name;
        EXPECT_EQ(files->getDataFromFile(name), folder) << name;
        ++compared;
    }
    EXPECT_GT(compared, 100) << "the package's files were not found";
}

// A package that is no folder: names are read as they stand, relative to where SDL reads
// assets from (here the working directory), and none leads out of it.
TEST_F(PackageThroughSdlTest, APackageWithoutAFolderReadsNamesAsTheyStandAndKeepsThemInside) {
    const fs::path before = fs::current_path();
    fs::current_path(TUVIK_RESOURCES_DIR);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot("");
    EXPECT_EQ(files->getResourceRoot(), "");
    EXPECT_EQ(files->fullPathForFilename("titleScreen/../titleScreen/background.png"), "titleScreen/background.png");
    EXPECT_TRUE(files->isFileExist("titleScreen/background.png"));
    EXPECT_FALSE(files->isFileExist("titleScreen")) << "a folder is no file";
    EXPECT_FALSE(files->isFileExist("titleScreen/missing.png"));
    for (const char* outside : {"../CMakeLists.txt", "titleScreen/../../CMakeLists.txt", "/etc/passwd", ""}) {
        EXPECT_EQ(files->fullPathForFilename(outside), "") << outside;
        EXPECT_TRUE(files->getDataFromFile(outside).empty()) << outside;
    }
    std::vector<std::uint8_t> folder;
    std::string why;
    ASSERT_TRUE(engine::readWholeFile("titleScreen/background.png", folder, why)) << why;
    const std::vector<std::uint8_t> read = files->getDataFromFile("titleScreen/background.png");
    fs::current_path(before);
    EXPECT_EQ(read, folder);
}

namespace {
// The APK's assets as the game sees them: reachable only through SDL's streams, by names that
// lead nowhere on the file system (SDL finds them elsewhere, here in the Resources folder).
class AssetsElsewhere : public engine::SdlPackageFiles {
public:
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
              std::uint64_t limit) const override {
        return SdlPackageFiles::read(inside(path), bytes, why, limit);
    }
    bool exists(const std::string& path) const override { return SdlPackageFiles::exists(inside(path)); }

private:
    static std::string inside(const std::string& path) { return std::string(TUVIK_RESOURCES_DIR) + "/" + path; }
};
} // namespace

// Nothing of the menu or a round looks for a package file anywhere but through the reader:
// in a working folder with no files at all, every picture, sheet, font, text and sound is found.
TEST_F(PackageThroughSdlTest, TheMenuAndARoundFindEveryFileThroughTheReaderAlone) {
    engine::testing::Harness harness;
    TemporaryDirectory empty;
    const fs::path before = fs::current_path();
    fs::current_path(empty.path());
    engine::PackageFiles::install(std::make_shared<AssetsElsewhere>());
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::testing::LogCapture log;
    harness.runScene(MainMenuScene::createScene());
    harness.advance(1.0f);
    harness.runScene(GameScene::createScene());
    harness.advance(3.0f);
    fs::current_path(before);
    std::vector<std::string> faults;
    for (const engine::LogRecord& record : log.records()) {
        if (record.level == engine::LogLevel::Error) {
            faults.push_back(record.message);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_NE(GameScene::sharedGameScene(), nullptr);
}
