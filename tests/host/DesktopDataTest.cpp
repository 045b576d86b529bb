#include <gtest/gtest.h>

#include "engine/testing/TemporaryDirectory.h"
#include "host/desktop/DesktopData.h"

namespace fs = std::filesystem;
using desktop::findResourceFolder;

TEST(DesktopDataTest, TheProgramFindsItsDataBesideItOrWhereItWasInstalled) {
    TemporaryDirectory prefix;
    const fs::path bin = prefix.path() / "bin";
    const fs::path installed = prefix.path() / "share" / "tuvik-bubble" / "Resources";
    fs::create_directories(bin);
    // Nothing anywhere: the folder beside it, so that every missing file names itself there.
    EXPECT_EQ(findResourceFolder(bin), bin / "Resources");

    fs::create_directories(installed);
    EXPECT_EQ(findResourceFolder(bin), installed);

    // A build keeps Resources/ beside the program, and that comes first.
    fs::create_directories(bin / "Resources");
    EXPECT_EQ(findResourceFolder(bin), bin / "Resources");
}

TEST(DesktopDataTest, TheWindowIconIsAPictureCompiledIn) {
    engine::Image icon = desktop::windowIcon();
    EXPECT_EQ(icon.getWidth(), 128);
    EXPECT_EQ(icon.getHeight(), 128);
    // Opaque in the middle, see-through in the rounded corner.
    EXPECT_EQ(icon.getPixel(64, 64).a, 255);
    EXPECT_EQ(icon.getPixel(1, 1).a, 0);
}
