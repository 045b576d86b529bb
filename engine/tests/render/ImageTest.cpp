/*
 * Checks decoding of PNG files into premultiplied RGBA pixels and writing them back, using
 * committed pictures and files made in a scratch folder. Decoding is pinned first with exact
 * pixels, and the save tests build on it by reading their own output back through the same loader.
 * The failure tests capture the log and count the records that hold the path, so a failure has to
 * name its path in exactly one record. Since each test works in a folder of its own, a test can
 * also list that folder to find anything a save left behind.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Image.h"
#include "engine/testing/LogCapture.h"
#include "engine/tests/render/TestPictures.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::pngColourType;
using engine::testing::testPicture;

namespace {

struct DecodeCase {
    const char* file;
    int width;
    int height;
    // Premultiplied means that no colour channel exceeds alpha: pure green at alpha 128 is {0,
    // 128, 0, 128}, not {0, 255, 0, 128}.
    std::vector<Color4B> pixels; // row by row from the top, premultiplied
};

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder's name, so tests of this fixture that run
        // side by side in separate processes do not see each other's files.
        _dir = std::filesystem::temp_directory_path() /
               ("image-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string pathIn(const std::string& name) const { return (_dir / name).string(); }

    std::filesystem::path _dir;
};

// Returns a descriptor the caller has to close, or -1 when either the socket or the bind fails. It
// is bind that creates the entry at `path`, and closing the descriptor does not remove it.
int boundUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero have to fit sun_path; snprintf writes no more than that.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST_F(ImageTest, DecodesEveryPngKindToPremultipliedRgba) {
    const std::vector<DecodeCase> cases = {
        {"rgba.png", 2, 2, {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {64, 64, 64, 64}}},
        {"palette.png", 3, 1, {{255, 255, 0, 255}, {0, 128, 128, 128}, {0, 0, 0, 0}}},
        {"grey16.png", 2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"rgb.png", 2, 1, {{64, 64, 64, 255}, {255, 128, 0, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(testPicture(c.file)));
        // A wrong size ends the test here, because the loop below indexes `pixels` by the expected
        // width and height.
        ASSERT_EQ(image.getWidth(), c.width);
        ASSERT_EQ(image.getHeight(), c.height);
        EXPECT_TRUE(image.hasPremultipliedAlpha());
        for (int i = 0; i < c.width * c.height; ++i) {
            // The flat index becomes column and row: in the 2 x 2 picture, i = 2 is x 0, y 1.
            EXPECT_EQ(image.getPixel(i % c.width, i / c.width), c.pixels[i]) << "pixel " << i;
        }
    }
}

TEST_F(ImageTest, BadFilesLeaveAnEmptyImageAndOneLineNamingTheFile) {
    std::string garbage = pathIn("garbage.png");
    std::ofstream(garbage) << "this is not a picture";
    std::string folder = pathIn("folder.png");
    std::filesystem::create_directory(folder);
    for (const std::string& path :
         {testPicture("truncated.png"), testPicture("huge-header.png"), garbage, folder, pathIn("absent.png")}) {
        SCOPED_TRACE(path);
        LogCapture log;
        // Starting from a filled picture shows that a failed load drops the old pixels; an image
        // empty from the start would prove nothing.
        Image image(4, 4, Color4B::WHITE);
        EXPECT_FALSE(image.initWithImageFile(path));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(log.count(path), 1u);
    }
}

TEST_F(ImageTest, SavedWithAlphaReadsBackTheSamePixels) {
    Image original;
    ASSERT_TRUE(original.initWithImageFile(testPicture("rgba.png")));
    std::string path = pathIn("copy.png");
    ASSERT_TRUE(original.saveToFile(path, true));
    EXPECT_EQ(pngColourType(path), 6);
    Image copy;
    ASSERT_TRUE(copy.initWithImageFile(path));
    // PNG stores straight alpha, so a premultiplied pixel is divided and multiplied again on its
    // way. These values survive that: 128 at alpha 128 becomes 255, and 255 * 128 / 255 is 128
    // again.
    EXPECT_EQ(copy.getData(), original.getData());
}

TEST_F(ImageTest, SavedWithoutAlphaIsRgbCompositedOverBlack) {
    Image original;
    ASSERT_TRUE(original.initWithImageFile(testPicture("rgba.png")));
    std::string path = pathIn("flat.png");
    ASSERT_TRUE(original.saveToFile(path, false));
    EXPECT_EQ(pngColourType(path), 2);
    Image flat;
    ASSERT_TRUE(flat.initWithImageFile(path));
    ASSERT_EQ(flat.getWidth(), 2);
    ASSERT_EQ(flat.getHeight(), 2);
    EXPECT_EQ(flat.getPixel(0, 0), Color4B(255, 0, 0, 255));
    // Over black a premultiplied colour is already the composited one, so the channels stay as
    // they were and only alpha rises to 255.
    EXPECT_EQ(flat.getPixel(1, 0), Color4B(0, 128, 0, 255));
    EXPECT_EQ(flat.getPixel(0, 1), Color4B(0, 0, 0, 255));
    EXPECT_EQ(flat.getPixel(1, 1), Color4B(64, 64, 64, 255));
}

TEST_F(ImageTest, SavingWhereNoFileCanBeWrittenFailsWithALogLine) {
    LogCapture log;
    std::string path = pathIn("no-such-folder/out.png");
    EXPECT_FALSE(Image(2, 2, Color4B::WHITE).saveToFile(path, true));
    EXPECT_EQ(log.count(path), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A picture that cannot be written never takes away what the path named before, nor leaves
// a half-written file or a stray temporary one beside it.
TEST_F(ImageTest, AFailedSaveLeavesWhatThePathNamedAsItWas) {
    namespace fs = std::filesystem;
    const std::string emptyFolder = pathIn("empty-folder");
    fs::create_directory(emptyFolder);
    const std::string fullFolder = pathIn("full-folder");
    fs::create_directory(fullFolder);
    std::ofstream(fullFolder + "/keep.txt") << "keep";
    const std::string socketFile = pathIn("socket");
    const int socketFd = boundUnixSocket(socketFile); // a file that is not a plain one, as a device node
    ASSERT_GE(socketFd, 0);
    for (const std::string& path : {emptyFolder, fullFolder, socketFile}) {
        SCOPED_TRACE(path);
        // symlink_status looks at the entry itself and follows no link, so an entry swapped for
        // another kind would show.
        const fs::file_type before = fs::symlink_status(path).type();
        LogCapture log;
        EXPECT_FALSE(Image(2, 2, Color4B::WHITE).saveToFile(path, false));
        EXPECT_EQ(log.count(path), 1u);
        EXPECT_EQ(fs::symlink_status(path).type(), before);
    }
    // The type check alone would still pass if the folder had been emptied.
    EXPECT_TRUE(fs::exists(fullFolder + "/keep.txt"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with the exact list.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"empty-folder", "full-folder", "socket"}));
    close(socketFd);
}

TEST_F(ImageTest, ASaveReplacesAnOlderPictureWhole) {
    const std::string path = pathIn("shot.png");
    std::ofstream(path) << "an older, longer file that is not a picture at all";
    ASSERT_TRUE(Image(3, 1, Color4B::WHITE).saveToFile(path, false));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_EQ(back.getWidth(), 3);
    // The picture is the only entry, so the save left no temporary or backup file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_dir), std::filesystem::directory_iterator()), 1);
}
