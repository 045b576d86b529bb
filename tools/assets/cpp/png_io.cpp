/*
 * Converts between PNG files and RgbaImage through libpng. Both directions open the file, set up
 * libpng with handlers that turn its errors into exceptions, and hand it pointers to the image's
 * rows. Each catches whatever is thrown in between, only to free libpng's structures, then
 * rethrows; the file closes itself.
 */
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openFile(const std::string& path, const char* mode) {
    FilePtr file(std::fopen(path.c_str(), mode));
    if (!file)
        throw std::runtime_error(path + ": cannot open");
    return file;
}

// libpng requires that an error handler never returns. The path arrives as a raw pointer, so the
// caller's string must outlive the png struct.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* path = static_cast<const std::string*>(png_get_error_ptr(png));
    throw std::runtime_error(*path + ": " + message);
}

void onPngWarning(png_structp, png_const_charp) {}

// The pointers lead into image.pixels and hold only while that vector isn't resized.
std::vector<png_bytep> rowPointers(RgbaImage& image) {
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.at(0, y);
    return rows;
}

} // namespace

RgbaImage readPng(const std::string& path) {
    FilePtr file = openFile(path, "rb");
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&path), onPngError, onPngWarning);
    png_infop info = png_create_info_struct(png);
    RgbaImage image;
    try {
        png_init_io(png, file.get());
        png_read_info(png, info);
        // These conversions bring palette, grey and 16-bit pictures to 8-bit RGBA; opaque alpha is
        // added only where there is none.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // Must follow the conversions and precede reading, so that rows come out at the 4 bytes a
        // pixel RgbaImage provides.
        png_read_update_info(png, info);
        image = RgbaImage(static_cast<int>(png_get_image_width(png, info)),
                          static_cast<int>(png_get_image_height(png, info)));
        std::vector<png_bytep> rows = rowPointers(image);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

void writePng(const std::string& path, const RgbaImage& image) {
    FilePtr file = openFile(path, "wb");
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&path), onPngError, onPngWarning);
    png_infop info = png_create_info_struct(png);
    try {
        png_init_io(png, file.get());
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // libpng's row type isn't const, but writing only reads the pixels.
        RgbaImage& writable = const_cast<RgbaImage&>(image);
        std::vector<png_bytep> rows = rowPointers(writable);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
}
