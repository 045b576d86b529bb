// Every file of the application package, removed and then truncated in turn on a copy of
// Resources/, while the game screen plays for a few seconds: the game never stops, the round
// still starts, and each broken file the screen opens is reported in exactly one log line.
// Pictures whose names lead to folders are borne the same way.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MyUtils/Common.h"
#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TemporaryDirectory.h"
#include "screens/GameScene.h"

namespace fs = std::filesystem;

namespace {

// Files in one test process: a group's cases run one after another, the groups in parallel.
constexpr std::size_t kFilesPerGroup = 12;
// Frames three times as long as at 60 fps: the same few seconds of play in fewer steps.
constexpr float kStep = 0.05f;

std::vector<std::string> manifestFiles() {
    std::ifstream manifest(TUVIK_MANIFEST_FILE);
    std::vector<std::string> files;
    for (std::string line; std::getline(manifest, line);) {
        if (!line.empty() && line[0] != '#' && line[0] != ' ') {
            files.push_back(line);
        }
    }
    return files;
}

struct Group {
    std::vector<std::string> files;
};
void PrintTo(const Group& group, std::ostream* out) {
    *out << group.files.front() << " and " << group.files.size() - 1 << " more";
}

std::vector<Group> groups() {
    const std::vector<std::string> files = manifestFiles();
    std::vector<Group> all;
    for (std::size_t first = 0; first < files.size(); first += kFilesPerGroup) {
        const auto end = files.begin() + static_cast<long>(std::min(files.size(), first + kFilesPerGroup));
        all.push_back({{files.begin() + static_cast<long>(first), end}});
    }
    return all;
}

std::string groupName(const testing::TestParamInfo<Group>& info) {
    std::string name = info.param.files.front();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return "from_" + name;
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Records which files of a folder tree are opened while it lives.
class OpenedFiles {
public:
    explicit OpenedFiles(const fs::path& root) : _fd(inotify_init1(IN_NONBLOCK)), _root(root) {
        watch(root);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_directory()) {
                watch(entry.path());
            }
        }
    }
    ~OpenedFiles() { ::close(_fd); }

    // Names relative to the root.
    std::set<std::string> collect() {
        std::set<std::string> opened;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && _folders.count(event->wd)) {
                    opened.insert(fs::relative(_folders[event->wd] / event->name, _root).string());
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    void watch(const fs::path& folder) { _folders[inotify_add_watch(_fd, folder.c_str(), IN_OPEN)] = folder; }

    int _fd;
    fs::path _root;
    std::map<int, fs::path> _folders;
};

// A copy of the package to break, and rounds of the game screen played on it.
class CopiedPackageTest : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(TUVIK_RESOURCES_DIR, _resources, fs::copy_options::recursive);
        // Sounds are decoded too, by the real mixer on SDL's silent audio driver.
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    }
    void TearDown() override { engine::AudioEngine::destroyInstance(); }

    struct Round {
        bool started = false;
        std::vector<std::string> lines;
    };

    // A game screen on the copied package, played for a few seconds with one shot fired.
    Round playRound() {
        forgetEverythingLoaded();
        Round round;
        {
            engine::testing::Harness harness;
            engine::FileUtils::getInstance()->setResourceRoot(_resources.string());
            Common::setRandomSeed(7); // the same bubbles, and the same sounds, every round
            harness.runScene(GameScene::createScene());
            harness.stepFrames(50, kStep); // the countdown
            round.started = GameScene::sharedGameScene() && GameScene::sharedGameScene()->getGameStart();
            const engine::Vec2 aim = harness.screenPointOf(engine::Vec2(540, 1400));
            harness.touchBegin(aim);
            harness.step();
            harness.touchEnd(aim);
            harness.stepFrames(40, kStep);
            // The pictures the screen preloads in the background are read too: wait for them all.
            engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
            for (int frame = 0; frame < 1200 && textures->getPendingLoadCount() > 0; ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                harness.step(kStep);
            }
            for (const engine::LogRecord& record : harness.log().records()) {
                round.lines.push_back(record.message);
            }
            engine::UserDefault::destroyInstance();
        }
        return round;
    }

    // Caches outlive a round; the next one must read the package afresh.
    static void forgetEverythingLoaded() {
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BMFont::purgeCache();
        engine::FileUtils::destroyInstance();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    }

    // Lines that name `file` (as the package names it, or at the end of a full path).
    static std::size_t linesNaming(const Round& round, const std::string& file) {
        return std::count_if(round.lines.begin(), round.lines.end(), [&file](const std::string& line) {
            for (std::size_t at = line.find(file); at != std::string::npos; at = line.find(file, at + 1)) {
                const char before = at == 0 ? '\'' : line[at - 1];
                const char after = at + file.size() < line.size() ? line[at + file.size()] : '\'';
                if ((before == '\'' || before == '/') && after == '\'') {
                    return true;
                }
            }
            return false;
        });
    }

    void expectOneLineIfOpened(const Round& round, const std::string& file, const std::set<std::string>& opened,
                               bool truncated) {
        SCOPED_TRACE(file + (truncated ? " truncated" : " removed"));
        EXPECT_TRUE(round.started) << "the round never started";
        // The first half of an MP3 file is a shorter sound, nothing to report; a missing
        // string table reads as empty texts, quietly.
        if (truncated && file.ends_with(".mp3")) {
            EXPECT_LE(linesNaming(round, file), 1u) << testing::PrintToString(round.lines);
        } else if (!truncated && file.starts_with("myStrings/")) {
            EXPECT_EQ(linesNaming(round, file), 0u) << testing::PrintToString(round.lines);
        } else {
            EXPECT_EQ(linesNaming(round, file), opened.count(file)) << testing::PrintToString(round.lines);
        }
    }

    TemporaryDirectory _folder;
    fs::path _resources = _folder.path() / "Resources";
};

class PackageFaultsTest : public CopiedPackageTest, public testing::WithParamInterface<Group> {};

} // namespace

TEST_P(PackageFaultsTest, ARemovedOrTruncatedFileNeverStopsTheGameAndIsReportedOnce) {
    std::set<std::string> opened;
    {
        OpenedFiles watcher(_resources);
        Round intact = playRound();
        ASSERT_TRUE(intact.started);
        opened = watcher.collect();
        ASSERT_TRUE(opened.count("bubbles/balls.plist")) << "the watcher saw nothing";
    }
    for (const std::string& file : GetParam().files) {
        const fs::path path = _resources / file;
        const std::string bytes = readBytes(path);
        ASSERT_FALSE(bytes.empty()) << file;

        fs::remove(path);
        expectOneLineIfOpened(playRound(), file, opened, false);

        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
        expectOneLineIfOpened(playRound(), file, opened, true);

        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Package, PackageFaultsTest, testing::ValuesIn(groups()), groupName);

TEST_F(CopiedPackageTest, PictureNamesThatAreFoldersGiveEmptySpritesAndOneLineEach) {
    for (const char* picture : {"titleScreen/rahmen.png", "countDown/countdown3.png", "countDown/arrow.png"}) {
        fs::remove(_resources / picture);
        fs::create_directory(_resources / picture);
    }
    const Round round = playRound();
    EXPECT_TRUE(round.started);
    for (const char* picture : {"titleScreen/rahmen.png", "countDown/countdown3.png", "countDown/arrow.png"}) {
        EXPECT_EQ(linesNaming(round, picture), 1u) << picture << testing::PrintToString(round.lines);
    }
}
