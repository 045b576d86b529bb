#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine::testing {

/// Passes when every pixel of `region` (pixels, origin bottom-left as drawn) is within
/// `tolerance` of `expected` in each channel. On failure writes the actual picture and the
/// expected one (the actual with the region painted as it should be) under pixel-failures/
/// and names them in the message.
::testing::AssertionResult regionIs(const Image& image, const Rect& region, Color4B expected, int tolerance = 2);

/// Passes when `path` is an RGB PNG (no alpha) of `width` × `height` pixels, decoded into
/// `picture`.
::testing::AssertionResult loadRgbPng(const std::string& path, int width, int height, Image& picture);

} // namespace engine::testing
