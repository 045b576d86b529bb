#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

/// A picture in memory: RGBA, 8 bits per channel, rows from the top, colour channels
/// premultiplied by alpha unless said otherwise. A plain value; any thread.
class Image {
public:
    Image() = default;
    /// A `width` × `height` picture filled with `fill` (given unpremultiplied).
    Image(int width, int height, Color4B fill = Color4B::TRANSPARENT);

    /// Decodes a PNG file; on failure logs the path and the reason and leaves this empty.
    bool initWithImageFile(const std::string& path);
    /// Decodes PNG bytes; `name` only labels the log line on failure.
    bool initWithPngData(const std::uint8_t* data, std::size_t size, const std::string& name);
    /// Takes `width` × `height` RGBA pixels (4 bytes each, rows from the top) as they are.
    bool initWithRawData(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied);

    /// Writes a PNG: RGBA with straight alpha, or RGB (the colour as composited over black)
    /// without. Logs and returns false when the file cannot be written.
    bool saveToFile(const std::string& path, bool withAlpha) const;

    bool isEmpty() const { return _width == 0 || _height == 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// The pixels, 4 bytes each, rows from the top.
    const std::vector<std::uint8_t>& getData() const { return _data; }
    std::size_t getDataSize() const { return _data.size(); }
    /// The pixel at column `x`, row `y` counted from the top, as stored.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    /// Converts straight alpha into premultiplied alpha in place (no-op when already so).
    void premultiplyAlpha();
    /// The picture at half the size each way (rounded up), each pixel the mean of the two by
    /// two it stands for.
    Image halved() const;

private:
    int _width = 0;
    int _height = 0;
    bool _premultiplied = true;
    std::vector<std::uint8_t> _data;
};

} // namespace engine
