// Reading and writing 8-bit RGBA PNG files for the asset tools.
// Written files carry only IHDR, IDAT and IEND, so equal pixels give equal bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row-major, 4 bytes a pixel, straight alpha

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Throws std::runtime_error naming the file and what went wrong.
RgbaImage readPng(const std::string& path);
void writePng(const std::string& path, const RgbaImage& image);
