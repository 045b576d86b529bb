/*
 * Turns PNG bytes into premultiplied RGBA pixels in memory and writes such pixels back out as a
 * PNG. Loading a path reads the bytes through PackageFiles and passes them to initWithPngData,
 * where libpng decodes straight alpha; the result goes in through initWithRawData and is then
 * multiplied by its alpha. Saving converts a copy of the pixels, writes it to a temporary file and
 * renames that into place. Size, pixel buffer and premultiplied flag must change together, because
 * all indexing counts on width × height × 4 bytes.
 */
#include "engine/render/Image.h"

#include <algorithm>

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/PackageFiles.h"

namespace engine {

namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
// The texture size every GLES2 device we aim at takes; the game's largest picture is
// 1920 × 2400. Checked before the pixels are allocated, so a hostile header asks for nothing.
constexpr png_uint_32 MAX_PICTURE_SIDE = 4096;
// A compressed picture of that size stays well below this.
constexpr std::uint64_t MAX_PICTURE_FILE_BYTES = 64 << 20;

// Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives (25600 + 127)
// / 255 = 100. The product is computed as int, so it cannot overflow the byte.
std::uint8_t multiplyChannel(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Undoes multiplyChannel only up to rounding: 100 at alpha 128 comes back as 199, not 200. At
// alpha 0 the colour is gone and dividing is impossible, so it becomes black. A channel above its
// alpha, which setPixel can store, would exceed 255 and is clamped.
std::uint8_t divideChannel(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    int straight = (channel * 255 + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
}

// The pixels as a PNG wants them: straight alpha, or three channels composited over black.
std::vector<std::uint8_t> pixelsForSaving(const Image& image, bool withAlpha) {
    const auto& data = image.getData();
    std::size_t pixelCount = data.size() / BYTES_PER_PIXEL;
    std::vector<std::uint8_t> out;
    out.reserve(pixelCount * (withAlpha ? 4 : 3));
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t* p = &data[i * BYTES_PER_PIXEL];
        std::uint8_t alpha = p[3];
        for (int c = 0; c < 3; ++c) {
            if (withAlpha) {
                out.push_back(image.hasPremultipliedAlpha() ? divideChannel(p[c], alpha) : p[c]);
            } else {
                // A premultiplied channel already is the colour over black, so it is copied; only
                // straight pixels still need multiplying.
                out.push_back(image.hasPremultipliedAlpha() ? p[c] : multiplyChannel(p[c], alpha));
            }
        }
        if (withAlpha) {
            out.push_back(alpha);
        }
    }
    return out;
}

// Writes the picture's pixels as a PNG to an open file; returns what went wrong, or nothing.
std::string writePng(const Image& image, bool withAlpha, FILE* file) {
    std::vector<std::uint8_t> pixels = pixelsForSaving(image, withAlpha);
    png_image png;
    // libpng's simplified API wants the struct zeroed and the version set before its first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.getWidth());
    png.height = static_cast<png_uint_32>(image.getHeight());
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as pixelsForSaving
    // leaves them.
    if (!png_image_write_to_stdio(&png, file, 0, pixels.data(), 0, nullptr)) {
        return png.message;
    }
    return {};
}

// Returns false so that saveToFile can end with its result. The reason comes in as a string, made
// before std::remove has a chance to change errno.
bool discardPart(const std::string& partPath, const std::string& path, const std::string& problem) {
    std::remove(partPath.c_str());
    logMessage(LogLevel::Error, LogCategory::Render, "cannot write picture '%s': %s", path.c_str(), problem.c_str());
    return false;
}

} // namespace

Image::Image(int width, int height, Color4B fill) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * height * BYTES_PER_PIXEL);
    for (std::size_t i = 0; i < data.size(); i += BYTES_PER_PIXEL) {
        data[i] = fill.r;
        data[i + 1] = fill.g;
        data[i + 2] = fill.b;
        data[i + 3] = fill.a;
    }
    // The fill is stored as straight alpha and then converted, so (255, 0, 0, 128) ends up as
    // (128, 0, 0, 128).
    initWithRawData(width, height, std::move(data), false);
    premultiplyAlpha();
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // On a failed read initWithPngData is not reached, so this branch has to empty the image
    // itself.
    if (!PackageFiles::current()->read(path, bytes, why, MAX_PICTURE_FILE_BYTES)) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot open picture '%s': %s", path.c_str(), why.c_str());
        *this = Image();
        return false;
    }
    return initWithPngData(bytes.data(), bytes.size(), path);
}

bool Image::initWithPngData(const std::uint8_t* data, std::size_t size, const std::string& name) {
    *this = Image();
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        logMessage(LogLevel::Error, LogCategory::Render, "picture '%s' is not a readable PNG: %s", name.c_str(),
                   png.message);
        return false;
    }
    // Only the header has been read at this point. The limit keeps the buffer below at no more
    // than 4096 × 4096 × 4 bytes, 64 MiB. Leaving before png_image_finish_read means libpng's
    // state must be freed by hand.
    if (png.width > MAX_PICTURE_SIDE || png.height > MAX_PICTURE_SIDE) {
        logMessage(LogLevel::Error, LogCategory::Render, "picture '%s' is %u x %u, larger than %u x %u", name.c_str(),
                   png.width, png.height, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
        png_image_free(&png);
        return false;
    }
    // Asking for RGBA makes libpng expand palette, grey and 16-bit files to four 8-bit channels.
    // It must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        logMessage(LogLevel::Error, LogCategory::Render, "picture '%s' is damaged: %s", name.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    // PNG stores straight alpha, so the pixels go in flagged as not premultiplied; otherwise the
    // next call would return without converting them.
    initWithRawData(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels), false);
    premultiplyAlpha();
    return true;
}

bool Image::initWithRawData(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied) {
    // Negative sides count as 0 here so that the product does not wrap to a huge size; they are
    // rejected just below. A 0 × 0 picture with no bytes is accepted.
    std::size_t expected = static_cast<std::size_t>(width < 0 ? 0 : width) * (height < 0 ? 0 : height) * 4;
    if (width < 0 || height < 0 || rgba.size() != expected) {
        ENGINE_ASSERT(false, "raw picture data does not match its size");
        *this = Image();
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    _data = std::move(rgba);
    return true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (isEmpty()) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot save an empty picture to '%s'", path.c_str());
        return false;
    }
    std::error_code error;
    // symlink_status looks at the entry itself, not at what a link points to, so links,
    // directories and devices are refused. The later rename would replace a link instead of
    // writing through it. A missing entry is fine.
    const auto existing = std::filesystem::symlink_status(path, error).type();
    if (existing != std::filesystem::file_type::not_found && existing != std::filesystem::file_type::regular) {
        logMessage(LogLevel::Error, LogCategory::Render,
                   "cannot write picture '%s': something other than a file is there", path.c_str());
        return false;
    }
    // Written beside the path and moved over it, so a failure never leaves half a picture and
    // never takes away what the path named before.
    std::string partPath = path + ".XXXXXX";
    // mkstemp overwrites the six X characters in place, so partPath afterwards holds the real file
    // name. Being in the same directory keeps the rename within one file system.
    const int fd = mkstemp(partPath.data());
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!file) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot write picture '%s': %s", path.c_str(),
                   std::strerror(errno));
        // When fdopen fails the descriptor still belongs to this function and the file already
        // exists, so both are cleaned up. When mkstemp failed there is neither.
        if (fd >= 0) {
            close(fd);
            std::remove(partPath.c_str());
        }
        return false;
    }
    const std::string problem = writePng(*this, withAlpha, file);
    // fclose flushes buffered bytes, so a full disk may show up only here. It stands first in the
    // condition so that the file is closed even after writePng failed, whose own problem is then
    // the one reported.
    if (std::fclose(file) != 0 && problem.empty()) {
        return discardPart(partPath, path, std::strerror(errno));
    }
    if (!problem.empty()) {
        return discardPart(partPath, path, problem);
    }
    // mkstemp makes the file private; a picture is as readable as any other file the user makes.
    const mode_t mask = umask(0);
    umask(mask);
    // A mask of 022 gives 0644. Doing this before the rename means the picture appears under its
    // final name with its permissions already set.
    chmod(partPath.c_str(), 0666 & ~mask);
    if (std::rename(partPath.c_str(), path.c_str()) != 0) {
        return discardPart(partPath, path, std::strerror(errno));
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        ENGINE_ASSERT(false, "pixel outside the picture");
        return Color4B::TRANSPARENT;
    }
    const std::uint8_t* p = &_data[(static_cast<std::size_t>(y) * _width + x) * BYTES_PER_PIXEL];
    return {p[0], p[1], p[2], p[3]};
}

// Stores the four channels untouched, so on a premultiplied picture the caller must pass a
// premultiplied colour.
void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        ENGINE_ASSERT(false, "pixel outside the picture");
        return;
    }
    std::uint8_t* p = &_data[(static_cast<std::size_t>(y) * _width + x) * BYTES_PER_PIXEL];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::premultiplyAlpha() {
    // Multiplying twice would darken the picture: 128 at alpha 128 would drop to 64.
    if (_premultiplied) {
        return;
    }
    for (std::size_t i = 0; i < _data.size(); i += BYTES_PER_PIXEL) {
        std::uint8_t alpha = _data[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            _data[i + c] = multiplyChannel(_data[i + c], alpha);
        }
    }
    _premultiplied = true;
}

Image Image::halved() const {
    Image half;
    // Rounding up keeps an odd last column: a width of 5 becomes 3.
    half._width = (_width + 1) / 2;
    half._height = (_height + 1) / 2;
    half._premultiplied = _premultiplied;
    half._data.resize(static_cast<std::size_t>(half._width) * half._height * BYTES_PER_PIXEL);
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * BYTES_PER_PIXEL;
    // Whole two-by-two blocks first, in a loop the compiler can widen; an odd last column or
    // row stands for itself twice.
    const std::size_t pairBytes = static_cast<std::size_t>(_width / 2) * 2 * BYTES_PER_PIXEL;
    for (int y = 0; y < half._height; ++y) {
        const std::uint8_t* row0 = &_data[static_cast<std::size_t>(2 * y) * rowBytes];
        // Clamping pairs an odd last row with itself: at height 5 the third output row would read
        // row 5 and reads row 4 again.
        const std::uint8_t* row1 = &_data[static_cast<std::size_t>(std::min(2 * y + 1, _height - 1)) * rowBytes];
        std::uint8_t* out = &half._data[static_cast<std::size_t>(y) * half._width * BYTES_PER_PIXEL];
        std::size_t at = 0;
        for (; at < pairBytes; at += 2 * BYTES_PER_PIXEL) {
            for (std::size_t c = 0; c < BYTES_PER_PIXEL; ++c) {
                // Alpha is averaged like the colours. With premultiplied pixels a transparent
                // neighbour adds no colour of its own. The 2 added below rounds to nearest: 10,
                // 11, 11, 11 sum to 43 and give 11.
                int sum = row0[at + c] + row0[at + BYTES_PER_PIXEL + c] + row1[at + c] + row1[at + BYTES_PER_PIXEL + c];
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
        // True only for an odd width: at width 5 the pairs end at byte 16 of 20, and the last
        // pixel of each row is weighted twice.
        if (at < rowBytes) {
            for (std::size_t c = 0; c < BYTES_PER_PIXEL; ++c) {
                *out++ = static_cast<std::uint8_t>((2 * row0[at + c] + 2 * row1[at + c] + 2) / 4);
            }
        }
    }
    return half;
}

} // namespace engine
