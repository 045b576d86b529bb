#include "engine/backends/gl/OpaqueCover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backends/gl/GLTextureHandle.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Texels of the drawn level kept clear of the opaque rectangle's edge: filtering mixes a
// sample's two nearest texels, and one more spares the rounding of reduced levels.
constexpr float kEdgeTexels = 1.5f;
// How far the corners of an upright quad may stray from it, in pixels.
constexpr float kCornerTolerance = 0.01f;
// A piece is cut where a cover hides this much of it, into this many pieces at most: each
// costs a pass over the batches that reach it.
constexpr std::size_t kSmallestCutArea = 64 * 64;
constexpr std::size_t kMostPieces = 24;

// The texture coordinates at which `texture` samples only opaque pixels as it went up;
// empty when none are known.
Rect opaqueSamples(const Texture2D* texture) {
    if (!texture) {
        return Rect(0, 0, 1, 1); // plain colour
    }
    const Rect& interior = texture->getCoverage().opaqueInterior;
    const auto* handle = dynamic_cast<const GLTextureHandle*>(texture->getHandle());
    if (interior.size.width <= 0 || !handle || !handle->isCurrent()) {
        return {};
    }
    const Size& texels = handle->getTexels();
    // Drawn texels that lie wholly inside, then their centres' reach minus the filter's.
    const float left = std::ceil(interior.getMinX() * texels.width) + kEdgeTexels;
    const float right = std::floor(interior.getMaxX() * texels.width) - kEdgeTexels;
    const float top = std::ceil(interior.getMinY() * texels.height) + kEdgeTexels;
    const float bottom = std::floor(interior.getMaxY() * texels.height) - kEdgeTexels;
    if (left >= right || top >= bottom) {
        return {};
    }
    return Rect(left / texels.width, top / texels.height, (right - left) / texels.width,
                (bottom - top) / texels.height);
}

bool fullOpacity(const Quad& quad) {
    return quad.bottomLeft.color.a == 255 && quad.bottomRight.color.a == 255 && quad.topLeft.color.a == 255 &&
           quad.topRight.color.a == 255;
}

// The pixels a pixel's breadth inside the span from `from` to `to` (pixel edges).
std::pair<int, int> pixelsWellInside(float from, float to) {
    const float low = std::min(from, to);
    const float high = std::max(from, to);
    return {static_cast<int>(std::ceil(low + 0.5f)), static_cast<int>(std::floor(high - 1.5f)) + 1};
}

// The pixels that `quad`, drawn upright with its texture upright, surely covers with samples
// inside `opaque` (texture space); empty when it is turned or covers none.
PixelRect hiddenPixels(const Quad& quad, const Rect& opaque, const PixelMapping& mapping) {
    const Vec2 origin = mapping.toPixels(quad.bottomLeft.position);
    const Vec2 across = mapping.toPixels(quad.bottomRight.position) - origin;
    const Vec2 up = mapping.toPixels(quad.topLeft.position) - origin;
    const Vec2 farCorner = mapping.toPixels(quad.topRight.position) - origin - across - up;
    const Vec2 texOrigin = quad.bottomLeft.texCoord;
    const Vec2 texAcross = quad.bottomRight.texCoord - texOrigin;
    const Vec2 texUp = quad.topLeft.texCoord - texOrigin;
    const bool upright = std::abs(across.y) < kCornerTolerance && std::abs(up.x) < kCornerTolerance &&
                         std::abs(farCorner.x) < kCornerTolerance && std::abs(farCorner.y) < kCornerTolerance &&
                         texAcross.y == 0 && texUp.x == 0 && texAcross.x != 0 && texUp.y != 0;
    if (!upright) {
        return {};
    }
    // Where the opaque texture span begins and ends along each side, within the quad.
    auto span = [](float start, float length, float texStart, float texLength, float opaqueLow, float opaqueHigh) {
        const float a = std::clamp((opaqueLow - texStart) / texLength, 0.0f, 1.0f);
        const float b = std::clamp((opaqueHigh - texStart) / texLength, 0.0f, 1.0f);
        return pixelsWellInside(start + a * length, start + b * length);
    };
    const auto [left, right] = span(origin.x, across.x, texOrigin.x, texAcross.x, opaque.getMinX(), opaque.getMaxX());
    const auto [bottom, top] = span(origin.y, up.y, texOrigin.y, texUp.y, opaque.getMinY(), opaque.getMaxY());
    return PixelRect{left, bottom, right - left, top - bottom}.intersection(mapping.getSurface());
}

// `piece` without `hole`, as up to four rectangles appended to `out`.
void appendAround(const PieceStart& piece, const PixelRect& hole, std::vector<PieceStart>& out) {
    std::vector<PixelRect> around;
    piece.pixels.appendWithout(hole, around);
    for (const PixelRect& part : around) {
        out.push_back({part, piece.command});
    }
}

// Gives the parts of `pieces` inside `cover` the start `command`, cutting them out where
// enough of a piece lies inside.
void startUnder(const PixelRect& cover, std::size_t command, std::vector<PieceStart>& pieces) {
    std::vector<PieceStart> cut;
    for (const PieceStart& piece : pieces) {
        const PixelRect inside = piece.pixels.intersection(cover);
        // A cover drawn first already skips nothing.
        const bool skips = piece.command != command;
        if (skips && inside == piece.pixels) {
            cut.push_back({piece.pixels, command});
        } else if (skips && !inside.isEmpty() && inside.area() >= kSmallestCutArea && cut.size() < kMostPieces) {
            cut.push_back({inside, command});
            appendAround(piece, inside, cut);
        } else {
            cut.push_back(piece);
        }
    }
    pieces.swap(cut);
}

} // namespace

std::vector<PieceStart> opaqueCoverStarts(const RecordedFrame& frame, const std::vector<PixelRect>& pieces,
                                          const PixelMapping& mapping) {
    std::vector<PieceStart> starts;
    for (const PixelRect& piece : pieces) {
        starts.push_back({piece, 0});
    }
    const std::vector<RecordedFrame::Command>& commands = frame.getCommands();
    int clipDepth = 0;
    for (std::size_t index = 0; index < commands.size(); ++index) {
        const RecordedFrame::Command& command = commands[index];
        clipDepth += command.kind == RecordedFrame::Kind::ClipMask ? 1 : 0;
        clipDepth -= command.kind == RecordedFrame::Kind::ClipEnd ? 1 : 0;
        if (command.kind != RecordedFrame::Kind::Quads || clipDepth != 0) {
            continue;
        }
        const Rect opaque = opaqueSamples(command.texture);
        if (opaque.size.width <= 0) {
            continue;
        }
        const Quad* quads = frame.quadsOf(command);
        for (std::size_t q = 0; q < command.count; ++q) {
            if (fullOpacity(quads[q])) {
                if (const PixelRect hidden = hiddenPixels(quads[q], opaque, mapping); !hidden.isEmpty()) {
                    startUnder(hidden, index, starts);
                }
            }
        }
    }
    return starts;
}

} // namespace engine
