/*
 * Compares pictures with expected colours and sizes, and reports the outcome as gtest assertion
 * results that explain themselves. regionIs walks a region until the first pixel that is off, then
 * has writeFailure save the actual and the wanted picture for a look by eye. loadRgbPng checks the
 * file's colour type first, then decodes it and checks its size.
 */
#include "engine/tests/gl/PixelCheck.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/tests/render/TestPictures.h"

namespace engine::testing {

namespace {

// Channels are widened to int before subtracting, so a difference may be negative without wrapping
// round.
bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string describe(Color4B c) {
    std::ostringstream out;
    // Without the casts the byte channels would be printed as characters.
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return out.str();
}

// Saves the actual and the expected picture; returns where they went.
std::string writeFailure(const Image& actual, const Rect& region, Color4B expected) {
    // There is a current test only while one is running, so a failing regionIs must be called from
    // within a test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::current_path() / "pixel-failures";
    std::filesystem::create_directories(dir);
    // Named after suite and test alone, so a second failure in the same test replaces the pictures
    // of the first.
    std::string stem = (dir / (std::string(test->test_suite_name()) + "." + test->name())).string();
    Image wanted = actual;
    for (int y = static_cast<int>(region.getMinY()); y < static_cast<int>(region.getMaxY()); ++y) {
        for (int x = static_cast<int>(region.getMinX()); x < static_cast<int>(region.getMaxX()); ++x) {
            // Flips y as regionIs does, so the painted area is the one that was compared: in a
            // picture 48 high, y = 0 is row 47.
            wanted.setPixel(x, actual.getHeight() - 1 - y, expected);
        }
    }
    actual.saveToFile(stem + "-actual.png", true);
    wanted.saveToFile(stem + "-expected.png", true);
    return stem + "-actual.png and " + stem + "-expected.png";
}

} // namespace

::testing::AssertionResult regionIs(const Image& image, const Rect& region, Color4B expected, int tolerance) {
    int x0 = static_cast<int>(region.getMinX());
    int y0 = static_cast<int>(region.getMinY());
    int x1 = static_cast<int>(region.getMaxX());
    int y1 = static_cast<int>(region.getMaxY());
    // An empty region is refused too; with no pixel to compare it would otherwise pass without
    // checking anything.
    if (x0 < 0 || y0 < 0 || x1 > image.getWidth() || y1 > image.getHeight() || x0 >= x1 || y0 >= y1) {
        return ::testing::AssertionFailure()
               << "region outside the " << image.getWidth() << "x" << image.getHeight() << " picture";
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color4B actual = image.getPixel(x, image.getHeight() - 1 - y);
            if (!near(actual, expected, tolerance)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << describe(actual) << ", expected "
                       << describe(expected) << "; pictures: " << writeFailure(image, region, expected);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult loadRgbPng(const std::string& path, int width, int height, Image& picture) {
    // Taken from the file itself, before decoding, because the check is about how the PNG was
    // stored and not about the decoded pixels.
    int colourType = pngColourType(path);
    if (colourType != 2) {
        return ::testing::AssertionFailure() << path << " has PNG colour type " << colourType << ", not 2 (RGB)";
    }
    if (!picture.initWithImageFile(path)) {
        return ::testing::AssertionFailure() << path << " does not decode";
    }
    if (picture.getWidth() != width || picture.getHeight() != height) {
        return ::testing::AssertionFailure() << path << " is " << picture.getWidth() << "x" << picture.getHeight()
                                             << ", not " << width << "x" << height;
    }
    return ::testing::AssertionSuccess();
}

} // namespace engine::testing
