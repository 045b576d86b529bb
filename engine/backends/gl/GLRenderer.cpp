#include "engine/backends/gl/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include <GLES2/gl2ext.h>

#include "engine/backends/gl/DamageRegion.h"
#include "engine/backends/gl/GLTextureHandle.h"
#include "engine/backends/gl/OpaqueCover.h"
#include "engine/base/Log.h"
#include "engine/render/DrawnLevel.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

const char* const VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection; // xy: scale, zw: offset from points to clip space
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const PLAIN_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Only masks use this: discarding costs early depth rejection on tiled GPUs.
const char* const ALPHA_TEST_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = color;
}
)";

constexpr std::size_t VERTICES_PER_QUAD = 4;

// GL takes offsets into the bound vertex buffer as pointers.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

bool hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name);
}

// The picture's pixels with red and blue exchanged, as GL_BGRA_EXT takes them.
std::vector<std::uint8_t> blueFirst(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> bgra(rgba);
    // The bound i + 3 keeps the swap within whole pixels, so a leftover of fewer than four bytes
    // stays as it is.
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
        std::swap(bgra[i], bgra[i + 2]);
    }
    return bgra;
}

std::vector<GLushort> quadIndices(std::size_t quads) {
    std::vector<GLushort> indices;
    indices.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        // Indices are 16 bits wide, so `quads` may be at most 16384. Quad 1 starts at vertex 4 and
        // gives 4, 5, 6, 6, 5, 7.
        auto base = static_cast<GLushort>(q * VERTICES_PER_QUAD);
        // Corners are bottom-left, bottom-right, top-left, top-right.
        for (GLushort corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(static_cast<GLushort>(base + corner));
        }
    }
    return indices;
}

constexpr float kPixelTolerance = 1e-3f;

// The pixel bounds [first, last) whose centres lie in [from, to), as rasterising fills them.
std::pair<int, int> pixelsBetween(float from, float to) {
    // A range from 1.0 to 3.0 gives [1, 3), pixels 1 and 2. An edge at 1.5, right on the centre of
    // pixel 1, includes that pixel when it is the lower edge and leaves it out when it is the
    // upper one, so ranges that meet share no pixel.
    return {static_cast<int>(std::ceil(std::min(from, to) - 0.5f)),
            static_cast<int>(std::ceil(std::max(from, to) - 0.5f))};
}

bool overlapsAny(const PixelRect& rect, const std::vector<PixelRect>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [&rect](const PixelRect& piece) { return rect.overlaps(piece); });
}

std::size_t areaOf(const std::vector<PixelRect>& pieces) {
    std::size_t area = 0;
    for (const PixelRect& piece : pieces) {
        area += piece.area();
    }
    return area;
}

bool isWhole(float value) { return std::abs(value - std::round(value)) < kPixelTolerance; }
// Signs are dropped, so a mirrored picture still counts as one texel a pixel.
bool sameLength(float a, float b) { return std::abs(std::abs(a) - std::abs(b)) < kPixelTolerance; }

// True when the quad lies on whole pixels unrotated and steps one texel a pixel from a texel's
// edge: each pixel's centre then falls on a texel's centre, where linear filtering returns
// that texel alone, so the nearest texel gives the same picture on the rasteriser's cheaper path.
template <class ToPixels>
bool isTexelToPixel(const Quad& quad, const ToPixels& toPixels, const Size& texels) {
    auto pixel = [&](const QuadVertex& v) { return toPixels(v.position); };
    auto texel = [&](const QuadVertex& v) { return Vec2(v.texCoord.x * texels.width, v.texCoord.y * texels.height); };
    const Vec2 origin = pixel(quad.bottomLeft);
    const Vec2 across = pixel(quad.bottomRight) - origin;
    const Vec2 up = pixel(quad.topLeft) - origin;
    const Vec2 start = texel(quad.bottomLeft);
    const Vec2 texelsAcross = texel(quad.bottomRight) - start;
    const Vec2 texelsUp = texel(quad.topLeft) - start;
    // A 32x32 texture drawn upright at pixel (10, 20) over 32x32 pixels passes: both steps are 32
    // and all starts are whole. Moved to x = 10.5 it fails, as pixel centres would then fall
    // between texels.
    return isWhole(origin.x) && isWhole(origin.y) && isWhole(start.x) && isWhole(start.y) && sameLength(across.y, 0) &&
           sameLength(up.x, 0) && sameLength(texelsAcross.y, 0) && sameLength(texelsUp.x, 0) &&
           sameLength(across.x, texelsAcross.x) && sameLength(up.y, texelsUp.y);
}

void setTextureParameters() {
    // GL's default minifying filter reads mipmaps, which are not made here, and without them the
    // texture would be incomplete. In ES 2, sizes that are no power of two also need clamping to
    // the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

GLRenderer::GLRenderer() : _contextAlive(std::make_shared<int>(0)) {
    _ready = setUpContext();
    _vertices.reserve(BatchTracker::MAX_BATCH_QUADS * VERTICES_PER_QUAD);
}

GLRenderer::~GLRenderer() {
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteTextures(1, &_whiteTexture);
}

// What the renderer itself keeps in a context, and what it learns of the context's driver.
bool GLRenderer::setUpContext() {
    const bool built = buildPrograms();
    _packedDepthStencil = hasExtension("GL_OES_packed_depth_stencil");
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    _windowHasStencil = stencilBits > 0;
    _bgraTextures = hasExtension("GL_EXT_texture_format_BGRA8888");
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    std::vector<GLushort> indices = quadIndices(BatchTracker::MAX_BATCH_QUADS);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    describeVertices();
    createWhiteTexture();
    return built;
}

void GLRenderer::contextLost() {
    ENGINE_ASSERT(_targets.empty(), "context lost inside a render target");
    // Handles made in the old context stop deleting: their names may be the new context's.
    _contextAlive = std::make_shared<int>(0);
    _ready = false;
    _plainProgram.forget();
    _alphaTestProgram.forget();
    _vertexBuffer = 0;
    _indexBuffer = 0;
    _whiteTexture = 0;
    _stencilFrame = nullptr;
    _programInUse = nullptr;
    _boundTexture = 0;
    _blending.reset();
    _premultipliedBlend.reset();
    _vertices.clear();
    _bufferedHandle = nullptr;
    // A new context draws on a surface that holds nothing of the last frame.
    _previousShown = false;
    _owed.clear();
}

bool GLRenderer::contextRestored() {
    _ready = setUpContext();
    return _ready;
}

// The renderer's one vertex buffer and index buffer stay bound, with one layout: set once, as
// each change of GL state costs Mesa's front end a revalidation on the next draw.
void GLRenderer::describeVertices() {
    // glVertexAttribPointer remembers the array buffer bound at the time of the call, so the bind
    // comes first. drawBuffered also relies on this binding when it uploads vertices.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(GLProgram::POSITION);
    glEnableVertexAttribArray(GLProgram::TEX_COORD);
    glEnableVertexAttribArray(GLProgram::COLOR);
    glVertexAttribPointer(GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(QuadVertex, position)));
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(QuadVertex, texCoord)));
    // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(offsetof(QuadVertex, color)));
}

void GLRenderer::bindTexture(GLuint name) {
    // The cache is right only while each bind on this unit goes through here or newTexture.
    if (name != _boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        _boundTexture = name;
    }
}

GLuint GLRenderer::newTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    // It may carry the name of a deleted texture that was bound last: bind it whatever the cache says.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    _boundTexture = name;
    return name;
}

bool GLRenderer::buildPrograms() {
    bool built = _plainProgram.build("plain", VERTEX_SHADER, PLAIN_FRAGMENT_SHADER) &&
                 _alphaTestProgram.build("alpha test", VERTEX_SHADER, ALPHA_TEST_FRAGMENT_SHADER);
    // Nothing compiles after this: Mesa's compiler keeps its built-in functions (about 6 MB)
    // until told, and takes them again should another shader come.
    glReleaseShaderCompiler();
    return built;
}

void GLRenderer::createWhiteTexture() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = newTexture();
    setTextureParameters();
    // Uploaded as pictures are, so that plain colours draw with the pictures' shader variants.
    const GLenum format = _bgraTextures ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, format, GL_UNSIGNED_BYTE, white);
}

// --- frame ------------------------------------------------------------------------------------

void GLRenderer::beginFrame(const Rect& visibleDesignRect, const Size& framePixels) {
    ENGINE_ASSERT(_targets.empty(), "frame begun inside a render target");
    _targets.clear();
    _batches.finishFrame();
    _batches.setVisibleArea(visibleDesignRect.size.width * visibleDesignRect.size.height);
    _drawCalls.finishFrame();
    _frame = Surface(0, framePixels, visibleDesignRect, _windowHasStencil);
    _recorded.clear();
    // A frame that is not recorded draws straight to the surface, whose old content is unknown, so
    // the whole of it is cleared and opened at once. A recorded one touches no framebuffer until
    // it is replayed.
    _recording = _frameKept && _ready;
    if (!_recording) {
        startDrawingFrame({_frame.mapping.getSurface()}, true);
    }
}

void GLRenderer::startDrawingFrame(std::vector<PixelRect> pieces, bool clear) {
    // Measured before the pieces are moved into the clip stack, which leaves this vector without
    // them.
    _lastFrameRedrawnPixels = areaOf(pieces);
    _frame.clips.limitTo(std::move(pieces));
    bindSurface(_frame);
    if (clear) {
        clearSurface(_clearColor);
    }
    // Comes after the clear, as giveFrameAStencil copies the limited pieces from the window into
    // its own target.
    if (_stencilFrameUsed) {
        giveFrameAStencil(); // the last frame clipped by shape: this one likely does too
    }
}

void GLRenderer::clearSurface(const Color4F& color) {
    // Surfaces hold premultiplied colour: (1, 0.5, 0) at alpha 0.5 is cleared to (0.5, 0.25, 0,
    // 0.5).
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    // glClear obeys the stencil mask, which content under a stencil clip sets to 0; all bits must
    // be writable here.
    glStencilMask(0xFF);
    glClearStencil(0);
    const GLClipStack& clips = currentSurface().clips;
    if (!clips.isScissored()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    // Clears the limits set for the frame, not the narrower pieces of open clips. The scissor is
    // left at the last limit, so apply puts the stack's own back.
    for (const PixelRect& piece : clips.getLimits()) {
        glScissor(piece.x, piece.y, piece.width, piece.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    clips.apply();
}

// --- recorded frames --------------------------------------------------------------------------

std::vector<PixelRect> GLRenderer::changedPieces() {
    DamageRegion damage(_frame.mapping);
    _comparable = _previousShown && _previousPixels == _frame.pixels && _previousView == _frame.visiblePoints &&
                  _previousClear == _clearColor;
    if (_comparable) {
        RecordedFrame::addChanges(_previous, _recorded, damage);
    } else {
        damage.addAll();
    }
    return damage.pieces();
}

void GLRenderer::drawRecorded(std::vector<PixelRect> pieces) {
    _recording = false;
    if (pieces.empty()) {
        _lastFrameRedrawnPixels = 0;
        return; // the window shows this frame already
    }
    // A piece that an opaque picture hides whole is drawn from that picture on: nothing drawn
    // there before it shows (a panel over the field hides the field behind it).
    const std::size_t redrawn = areaOf(pieces);
    const std::vector<PieceStart> starts = opaqueCoverStarts(_recorded, pieces, _frame.mapping);
    std::vector<PixelRect> drawn;
    auto startingAt = [&](std::size_t index) {
        bool any = false;
        for (const PieceStart& piece : starts) {
            if (piece.command == index) {
                drawn.push_back(piece.pixels);
                any = true;
            }
        }
        return any;
    };
    startingAt(0);
    // Clearing pieces of the window costs Mesa's software rasteriser a draw each.
    startDrawingFrame(drawn, !opensWithOpaqueCover());
    _lastFrameRedrawnPixels = redrawn;
    const std::vector<RecordedFrame::Command>& commands = _recorded.getCommands();
    for (std::size_t index = 0; index < commands.size(); ++index) {
        const RecordedFrame::Command& command = commands[index];
        const std::size_t before = drawn.size();
        if (index > 0 && startingAt(index)) {
            drawCover(command, {drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(before)},
                      {drawn.begin() + static_cast<std::ptrdiff_t>(before), drawn.end()});
            _frame.clips.limitTo(drawn); // outside any clip, as the cover is
            continue;
        }
        switch (command.kind) {
        case RecordedFrame::Kind::Quads:
            drawQuadsNow(command.texture, _recorded.quadsOf(command), command.count);
            break;
        case RecordedFrame::Kind::Lines:
            drawLinesNow(_recorded.lineEndsOf(command), command.count, command.lineColor);
            break;
        case RecordedFrame::Kind::ClipMask:
            beginClipMaskNow(command.alphaThreshold, command.inverted);
            break;
        case RecordedFrame::Kind::ClipContent:
            beginClippedContentNow();
            break;
        case RecordedFrame::Kind::ClipEnd:
            endClipNow();
            break;
        }
    }
}

// Draws `cover` where drawing went so far, blended, then into the `hidden` pieces it hides,
// whose pixels it replaces: there blending would read what it overwrites for nothing.
void GLRenderer::drawCover(const RecordedFrame::Command& cover, std::vector<PixelRect> drawn,
                           std::vector<PixelRect> hidden) {
    const Quad* quads = _recorded.quadsOf(cover);
    if (!drawn.empty()) {
        flush();
        _frame.clips.limitTo(std::move(drawn));
        drawQuadsNow(cover.texture, quads, cover.count);
    }
    flush();
    _frame.clips.limitTo(std::move(hidden));
    // Its other quads may reach the hidden pieces too, and blend there.
    _coverReplaces = cover.count == 1;
    drawQuadsNow(cover.texture, quads, cover.count);
    flush();
    _coverReplaces = false;
}

// True when the frame's first drawing is an opaque picture over the whole frame (a backdrop),
// which leaves nothing of the clear colour to see.
bool GLRenderer::opensWithOpaqueCover() const {
    const std::vector<RecordedFrame::Command>& commands = _recorded.getCommands();
    if (commands.empty() || commands.front().kind != RecordedFrame::Kind::Quads) {
        return false;
    }
    const RecordedFrame::Command& first = commands.front();
    const Quad* quads = _recorded.quadsOf(first);
    // A blended run lets the clear colour through, so it cannot replace the clear.
    if (BatchTracker::keyFor(first.texture, quads, first.count).blended) {
        return false;
    }
    const PixelRect& surface = _frame.mapping.getSurface();
    // One quad must cover the surface by itself; several that cover it only together do not count,
    // and the frame is cleared as usual. A rotated quad has no pixel rectangle and fails as well.
    return std::any_of(quads, quads + first.count, [&](const Quad& quad) {
        std::optional<PixelRect> covered = pixelsCovered(quad, _frame);
        return covered && covered->intersection(surface) == surface;
    });
}

void GLRenderer::stopRecording() {
    if (recordingFrame()) {
        // The replay covers the whole surface, as the rest of the frame is still unknown and
        // cannot be compared. endFrame then takes its other branch, so the next frame is redrawn
        // in full too.
        drawRecorded({_frame.mapping.getSurface()});
    }
}

bool GLRenderer::giveFrameAStencil() {
    const int width = static_cast<int>(_frame.pixels.width);
    const int height = static_cast<int>(_frame.pixels.height);
    // The target is kept from frame to frame and made again only when the frame's size changes.
    if (!_stencilFrame || _stencilFrame->getPixelsWide() != width || _stencilFrame->getPixelsHigh() != height) {
        _stencilFrame = createRenderTarget(width, height);
    }
    auto* handle = _stencilFrame ? dynamic_cast<GLTextureHandle*>(_stencilFrame->getHandle()) : nullptr;
    if (!handle) {
        return false;
    }
    // What the frame holds so far moves over; the rest of it is drawn there and shown at its end.
    bindTexture(handle->getTexture());
    for (const PixelRect& piece : _frame.clips.getLimits()) {
        // Reads from the framebuffer bound now, the one the frame has been drawn to, so it must
        // run before the switch below. createRenderTarget binds that one again before it returns.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, piece.x, piece.y, piece.x, piece.y, piece.width, piece.height);
    }
    _frame.framebuffer = handle->getFramebuffer();
    _frame.hasStencil = true;
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    // The new stencil may hold bits of an earlier frame anywhere, so it is cleared without the
    // scissor; bindSurface then sets the scissor and stencil state again.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    bindSurface(_frame);
    return true;
}

void GLRenderer::presentStencilFrame() {
    // From here currentSurface means the window again, while the limits in the frame's clip stack
    // stay, so only the pieces that were redrawn are copied to it.
    _frame.framebuffer = 0;
    _frame.hasStencil = _windowHasStencil;
    bindSurface(_frame);
    const Rect& view = _frame.visiblePoints;
    const Vec2 corners[] = {Vec2(view.getMinX(), view.getMinY()), Vec2(view.getMaxX(), view.getMinY()),
                            Vec2(view.getMinX(), view.getMaxY()), Vec2(view.getMaxX(), view.getMaxY())};
    // A render target's rows run from the bottom: its texture coordinates follow the corners.
    const Vec2 texels[] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    // The corners run bottom-left, bottom-right, top-left, top-right, as the index buffer expects.
    for (int corner = 0; corner < 4; ++corner) {
        _vertices.push_back({corners[corner], texels[corner], Color4B::WHITE});
    }
    // Blending is off: the picture replaces the window's pixels, its alpha included. The batch is
    // filled in by hand, which needs _vertices to be empty, as endFrame's flush has left it.
    _bufferedKey = {_stencilFrame.get(), Primitive::Triangles, false};
    _bufferedHandle = dynamic_cast<GLTextureHandle*>(_stencilFrame->getHandle());
    _bufferedNearest = true;
    _bufferedBounds = _frame.mapping.getSurface();
    drawBuffered();
}

void GLRenderer::endFrame() {
    if (recordingFrame()) {
        drawRecorded(piecesToDrawNow(changedPieces()));
        std::swap(_previous, _recorded);
        _previousShown = true;
        _previousPixels = _frame.pixels;
        _previousView = _frame.visiblePoints;
        _previousClear = _clearColor;
    } else {
        _previousShown = false; // drawn straight to the window, or only partly recorded
        _owed.clear();
    }
    flush();
    ENGINE_ASSERT(_frame.clips.isEmpty() && _frame.clipsBeyondDepth == 0, "frame ended inside a clip");
    _lastFrameStats = _batches.finishFrame();
    finishDrawing();
}

// What was drawn into the stencil frame goes to the window, and every draw to the driver.
void GLRenderer::finishDrawing() {
    const bool drewInStencilFrame = _frame.framebuffer != 0;
    if (_lastFrameRedrawnPixels > 0) {
        // A frame that redrew nothing says nothing of whether the drawing clips by shape.
        _stencilFrameUsed = drewInStencilFrame;
    }
    if (drewInStencilFrame) {
        presentStencilFrame();
    }
    // A frame nobody presents (offscreen, headless) must still reach the driver: Mesa
    // otherwise keeps every frame's commands and vertex buffers queued, half a megabyte each.
    glFlush();
    reportGLErrors();
}

// What the last frame owes is drawn with this one's changes. A frame that redraws most of the
// window it drew before (a new screen) draws its lower half now and owes the upper half to the
// next frame, so that no frame rasterises the whole window; the window shows it once it is
// whole. A frame unlike the one before (the first, another size) is drawn whole at once.
std::vector<PixelRect> GLRenderer::piecesToDrawNow(std::vector<PixelRect> changed) {
    if (!_owed.empty()) {
        DamageRegion damage(_frame.mapping);
        for (const std::vector<PixelRect>* pieces : {&changed, &_owed}) {
            for (const PixelRect& piece : *pieces) {
                damage.add(piece);
            }
        }
        changed = damage.pieces();
        _owed.clear();
    }
    const PixelRect surface = _frame.mapping.getSurface();
    if (!_splitWholeRedraws || !_comparable || areaOf(changed) * 4 < surface.area() * 3) {
        return changed;
    }
    const int middle = surface.y + surface.height / 2 / DamageRegion::TILE * DamageRegion::TILE;
    const PixelRect lower{surface.x, surface.y, surface.width, middle - surface.y};
    const PixelRect upper{surface.x, middle, surface.width, surface.y + surface.height - middle};
    std::vector<PixelRect> now;
    for (const PixelRect& piece : changed) {
        if (PixelRect part = piece.intersection(lower); !part.isEmpty()) {
            now.push_back(part);
        }
        if (PixelRect part = piece.intersection(upper); !part.isEmpty()) {
            _owed.push_back(part);
        }
    }
    return now;
}

// Between frames: the last frame's recording (kept as the one before the next) draws the
// pieces it still owes.
void GLRenderer::drawOwed() {
    std::swap(_previous, _recorded);
    drawRecorded(std::exchange(_owed, {}));
    std::swap(_previous, _recorded);
    flush();
    finishDrawing();
}

void GLRenderer::reportGLErrors() {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return;
    }
    // Once per kind of error: a broken state repeats every frame and would flood the log.
    if (_reportedGLErrors.insert(error).second) {
        logMessage(LogLevel::Error, LogCategory::Render, "GL error 0x%x during a frame", error);
    }
    // GL can hold several error flags and each call returns one, so the rest are drained here and
    // do not show up in a later check.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GLRenderer::bindSurface(const Surface& surface) {
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(surface.pixels.width), static_cast<GLsizei>(surface.pixels.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Scissor and stencil state belong to the context, not to a framebuffer, so each switch must
    // set those of the new surface.
    surface.clips.apply();
}

// --- drawing ----------------------------------------------------------------------------------

// The texture's handle in this context: uploaded now if it waits for it, built again if it was
// lost with an earlier context.
GLTextureHandle* GLRenderer::currentHandle(Texture2D* texture) {
    if (!texture) {
        return nullptr;
    }
    auto* handle = dynamic_cast<GLTextureHandle*>(texture->getHandle());
    if (handle && !handle->isCurrent()) {
        restoreLost(texture);
    } else if (!handle && texture->getPendingImage()) {
        uploadAtDrawnSize(texture);
    }
    return dynamic_cast<GLTextureHandle*>(texture->getHandle());
}

// Back as it was: a render target with what was last drawn into it, a picture at the level it
// went up at (whatever surface draws it first now), so that it draws the same pixels.
void GLRenderer::restoreLost(Texture2D* texture) {
    const auto& lost = static_cast<const GLTextureHandle&>(*texture->getHandle());
    if (lost.isRenderTarget()) {
        const std::vector<std::uint8_t> pixels = lost.getKeptPixels();
        std::unique_ptr<GLTextureHandle> handle = newRenderTarget(texture->getPixelsWide(), texture->getPixelsHigh(),
                                                                  pixels.empty() ? nullptr : pixels.data());
        if (handle) {
            handle->keepPixels(pixels);
        }
        texture->setHandle(std::move(handle), texture->getByteSize());
        return;
    }
    const DrawnLevel level{static_cast<int>(lost.getTexels().width), static_cast<int>(lost.getTexels().height)};
    if (texture->takeBackPixels()) {
        uploadAtLevel(texture, level);
    } else {
        logMessage(LogLevel::Error, LogCategory::Render,
                   "a %dx%d picture lost with the GL context could not be had again: it is not drawn",
                   texture->getPixelsWide(), texture->getPixelsHigh());
    }
}

// Only once a frame has said what the window shows: before it the level is unknown.
void GLRenderer::uploadAhead(Texture2D* texture) {
    if (_ready && _targets.empty() && _frame.showsPoints() && !texture->getHandle() && texture->getPendingImage()) {
        uploadAtDrawnSize(texture);
    }
}

void GLRenderer::uploadAtDrawnSize(Texture2D* texture) {
    // The level that matches the surface, from the picture's full size: pixels loaded in the
    // background may already be reduced for the window. Render targets draw one to one and
    // keep what they are first drawn with.
    const Surface& surface = currentSurface();
    float pixelsPerPoint =
        surface.visiblePoints.size.width > 0 ? surface.pixels.width / surface.visiblePoints.size.width : 1.0f;
    uploadAtLevel(texture, DrawnLevel::of(texture->getPixelsWide(), texture->getPixelsHigh(), pixelsPerPoint));
}

void GLRenderer::uploadAtLevel(Texture2D* texture, const DrawnLevel& level) {
    const Image& pixels = *texture->getPendingImage();
    if (level.holds(pixels)) {
        std::size_t bytes = pixels.getDataSize();
        texture->setHandle(upload(pixels), bytes);
        return;
    }
    Image reduced = level.reduce(pixels);
    texture->setHandle(upload(reduced), reduced.getDataSize());
}

std::unique_ptr<GLTextureHandle> GLRenderer::upload(const Image& image) {
    GLuint name = newTexture();
    setTextureParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_bgraTextures) {
        // Mesa's software rasteriser filters BGRA textures on a much shorter path than RGBA
        // ones (about a quarter fewer instructions for a frame of play); the swap is paid once.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, image.getWidth(), image.getHeight(), 0, GL_BGRA_EXT,
                     GL_UNSIGNED_BYTE, blueFirst(image.getData()).data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.getData().data());
    }
    // A failed upload still returns a handle. uploadedHandle uploads only while there is none, so
    // the failure is logged here once and not tried again at each draw.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        logMessage(LogLevel::Error, LogCategory::Render, "texture upload of %dx%d pixels failed (GL error 0x%x)",
                   image.getWidth(), image.getHeight(), error);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    return std::make_unique<GLTextureHandle>(
        _contextAlive, name, Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight())));
}

void GLRenderer::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) {
    count = BatchTracker::visibleParts(texture, quads, count, _cutQuads);
    if (!_ready || count == 0) {
        return;
    }
    // Counted before the branch between recording and drawing, so the frame's statistics describe
    // what was asked for, even when only a few pieces are redrawn. _drawCalls does the separate
    // grouping for the real draws.
    _batches.submitAll(BatchTracker::keyFor(texture, quads, count), static_cast<unsigned>(count));
    // Coverage is set against the visible area of the frame, so quads drawn into a render target
    // are left out.
    if (_targets.empty()) {
        _batches.addCoverage(quads, count);
    }
    if (recordingFrame()) {
        _recorded.addQuads(texture, quads, count);
        return;
    }
    drawQuadsNow(texture, quads, count);
}

void GLRenderer::drawQuadsNow(Texture2D* texture, const Quad* quads, std::size_t count) {
    Surface& surface = currentSurface();
    if (surface.clips.isOpening()) {
        // Whether it becomes a scissor or a stencil is settled with the mask.
        surface.pendingMask.push_back({texture, std::vector<Quad>(quads, quads + count)});
        return;
    }
    bufferQuads(texture, quads, count);
}

void GLRenderer::bufferQuads(Texture2D* texture, const Quad* quads, std::size_t count) {
    BatchKey key = BatchTracker::keyFor(texture, quads, count);
    key.blended = key.blended && !_coverReplaces;
    PixelRect reach = currentSurface().mapping.getSurface();
    if (currentSurface().clips.isScissored()) {
        count = quadsInPieces(quads, count, reach);
        if (count == 0) {
            return;
        }
    }
    GLTextureHandle* handle = currentHandle(texture);
    if (texture && !handle) {
        return; // its pixels could not be had: nothing, rather than a white box
    }
    while (count > 0) {
        unsigned room = _drawCalls.roomFor(key);
        unsigned taken = count < room ? static_cast<unsigned>(count) : room;
        bool nearest = handle && drawsTexelToPixel(quads, taken, handle->getTexels());
        if (_drawCalls.submit(key, taken)) {
            drawBuffered();
            _bufferedKey = key;
            _bufferedHandle = handle;
            _bufferedNearest = nearest;
            _bufferedBounds = {};
        }
        _bufferedNearest = _bufferedNearest && nearest;
        for (std::size_t i = 0; i < taken; ++i) {
            const Quad& quad = quads[i];
            _vertices.insert(_vertices.end(), {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight});
        }
        _bufferedBounds = _bufferedBounds.bounds(reach);
        quads += taken;
        count -= taken;
    }
}

// Only the quads that reach a piece the scissor lets through (the rest would cost the rasteriser
// their setup for nothing), gathered in _keptQuads; their count, `quads` pointed at them and
// `reach` set to the pixels they touch.
std::size_t GLRenderer::quadsInPieces(const Quad*& quads, std::size_t count, PixelRect& reach) {
    const Surface& surface = currentSurface();
    const std::vector<PixelRect>& pieces = surface.clips.getPieces();
    _keptQuads.clear();
    reach = {};
    for (std::size_t q = 0; q < count; ++q) {
        const PixelRect bounds = surface.mapping.boundsOf(quads[q]);
        if (overlapsAny(bounds, pieces)) {
            _keptQuads.push_back(quads[q]);
            reach = reach.bounds(bounds);
        }
    }
    // The caller's pointer now leads into _keptQuads and holds until the next call of this method
    // clears it.
    quads = _keptQuads.data();
    return _keptQuads.size();
}

void GLRenderer::drawLines(const Vec2* endpoints, std::size_t count, Color4B color) {
    // A line needs two ends, so an odd last point is dropped: 5 points give 2 lines.
    count -= count % 2;
    if (!_ready || count == 0) {
        return;
    }
    // Lines are few (debug and aiming lines); one call each batch is plenty.
    _batches.closeBatch();
    _batches.submit({nullptr, Primitive::Lines}, 0);
    _batches.closeBatch();
    if (recordingFrame()) {
        _recorded.addLines(endpoints, count, color);
        return;
    }
    drawLinesNow(endpoints, count, color);
}

void GLRenderer::drawLinesNow(const Vec2* endpoints, std::size_t count, Color4B color) {
    // Lines cannot become scissor rectangles, so a mask still undecided turns into a stencil mask
    // here. Its quads are buffered by that, and the flush draws them before the buffer is taken
    // over for lines.
    settleOpeningMask();
    flush();
    _bufferedKey = {nullptr, Primitive::Lines};
    _bufferedHandle = nullptr;
    _bufferedBounds = currentSurface().mapping.boundsOf(endpoints, count);
    for (std::size_t i = 0; i < count; ++i) {
        // Without a handle the white texture is bound, and its middle leaves the vertex colour
        // unchanged.
        _vertices.push_back({endpoints[i], Vec2(0.5f, 0.5f), color});
    }
    flush();
}

bool GLRenderer::drawsTexelToPixel(const Quad* quads, std::size_t count, const Size& texels) const {
    const Surface& surface = currentSurface();
    if (!surface.showsPoints()) {
        return false;
    }
    auto toPixels = [&surface](const Vec2& point) { return surface.toPixels(point); };
    for (std::size_t i = 0; i < count; ++i) {
        if (!isTexelToPixel(quads[i], toPixels, texels)) {
            return false;
        }
    }
    return true;
}

std::optional<PixelRect> GLRenderer::pixelsCovered(const Quad& quad, const Surface& surface) {
    // A surface that shows no points gives an empty rectangle, not nullopt: the quad covers
    // nothing, but it is no reason to need a stencil.
    if (!surface.showsPoints()) {
        return PixelRect{};
    }
    const Vec2 a = surface.toPixels(quad.bottomLeft.position);
    const Vec2 b = surface.toPixels(quad.bottomRight.position);
    const Vec2 c = surface.toPixels(quad.topLeft.position);
    const Vec2 d = surface.toPixels(quad.topRight.position);
    // Upright or turned a quarter: two corners share each x and each y.
    bool upright = a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x;
    // After a quarter turn the bottom edge runs vertically, so bottom-left and bottom-right share
    // x instead of y.
    bool turned = a.x == b.x && c.x == d.x && a.y == c.y && b.y == d.y;
    if (!upright && !turned) {
        return std::nullopt;
    }
    // Bottom-left and top-right are opposite corners in both cases, so they span the box however
    // it is flipped: (10, 20) and (30, 50) give {10, 20, 20, 30}.
    auto [left, right] = pixelsBetween(std::min(a.x, d.x), std::max(a.x, d.x));
    auto [bottom, top] = pixelsBetween(std::min(a.y, d.y), std::max(a.y, d.y));
    return PixelRect{left, bottom, right - left, top - bottom};
}

void GLRenderer::flush() {
    drawBuffered();
    // Closing the batch makes the next quads start a new one even with the same key. Otherwise
    // they would join a batch whose vertices are already drawn, and its handle, filter and bounds
    // would not be set afresh.
    _drawCalls.closeBatch();
}

void GLRenderer::drawBuffered() {
    if (_vertices.empty()) {
        return;
    }
    useProgramFor(_bufferedKey);
    // Bound before setNearest, as GL's texture parameters apply to the texture that is bound.
    bindTexture(_bufferedHandle ? _bufferedHandle->getTexture() : _whiteTexture);
    if (_bufferedHandle) {
        _bufferedHandle->setNearest(_bufferedNearest);
    }
    // Replaces the whole store, so the driver need not wait for earlier draws that still read the
    // old vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    const GLClipStack& clips = currentSurface().clips;
    const std::vector<PixelRect>& pieces = clips.getPieces();
    if (!clips.isScissored()) {
        drawVertices();
    } else if (pieces.size() == 1) {
        if (pieces.front().overlaps(_bufferedBounds)) {
            drawVertices(); // the scissor is set
        }
    } else {
        // With several pieces the same vertices are drawn once for each piece they reach. The
        // scissor may stay at the last one, since the next draw sets its own and any change to the
        // stack goes through apply. With no piece nothing is drawn.
        for (const PixelRect& piece : pieces) {
            if (piece.overlaps(_bufferedBounds)) {
                glScissor(piece.x, piece.y, piece.width, piece.height);
                drawVertices();
            }
        }
    }
    // Also done when the batch reached no piece, or its vertices would be drawn with the next one.
    _vertices.clear();
}

void GLRenderer::drawVertices() {
    if (_bufferedKey.primitive == Primitive::Lines) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_vertices.size()));
    } else {
        // Four vertices make six indices, so 8 vertices are drawn with 12.
        auto indexCount = static_cast<GLsizei>(_vertices.size() / VERTICES_PER_QUAD * 6);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
}

void GLRenderer::useProgramFor(const BatchKey& key) {
    const Surface& surface = currentSurface();
    // At a threshold of 1 the whole quad counts as mask, whatever its pixels hold, so the plain
    // program will do.
    bool masking = surface.clips.isWritingMask() && surface.clips.getMaskAlphaThreshold() < 1.0f;
    GLProgram& program = masking ? _alphaTestProgram : _plainProgram;
    if (&program != _programInUse) {
        program.use();
        _programInUse = &program;
    }
    const Rect& view = surface.visiblePoints;
    float sx = view.size.width > 0 ? 2.0f / view.size.width : 0.0f;
    float sy = view.size.height > 0 ? 2.0f / view.size.height : 0.0f;
    // Maps the view to clip space, -1 to 1. A view from x = 100 and 400 wide gives sx = 0.005 and
    // an offset of -1.5, so point 100 lands on -1 and point 500 on 1. The program must be in use
    // by now.
    program.setProjection(sx, sy, -1.0f - view.getMinX() * sx, -1.0f - view.getMinY() * sy);
    if (masking) {
        glUniform1f(program.uniform("u_alphaThreshold"), surface.clips.getMaskAlphaThreshold());
    }
    setBlending(key.blended, !key.texture || key.texture->hasPremultipliedAlpha());
}

void GLRenderer::setBlending(bool on, bool premultiplied) {
    if (on != _blending) {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        _blending = on;
    }
    // The blend function is left alone while blending is off. The cached flag keeps telling what
    // GL holds, so the next blended batch compares correctly.
    if (on && premultiplied != _premultipliedBlend) {
        // The alpha channel always accumulates premultiplied, so render targets stay correct.
        glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);
        _premultipliedBlend = premultiplied;
    }
}

// --- clipping ---------------------------------------------------------------------------------

void GLRenderer::beginClipMask(float alphaThreshold, bool inverted) {
    _batches.closeBatch();
    if (recordingFrame()) {
        _recorded.addClipMask(alphaThreshold, inverted);
        return;
    }
    beginClipMaskNow(alphaThreshold, inverted);
}

void GLRenderer::beginClipMaskNow(float alphaThreshold, bool inverted) {
    // A clip opened while another mask is being drawn makes that outer mask a stencil one; its
    // quads are then flushed before the new level is pushed.
    settleOpeningMask();
    flush();
    Surface& surface = currentSurface();
    // Clips that find no room are only counted, so that ends still pair with beginnings. With 8
    // levels open, a 9th and 10th clip raise the count to 2; the next two ends lower it to 0 and
    // the third pops level 8.
    if (surface.clipsBeyondDepth > 0 || !surface.clips.push(alphaThreshold, inverted)) {
        if (surface.clipsBeyondDepth++ == 0) {
            logMessage(LogLevel::Error, LogCategory::Render, "clips nested deeper than %d are drawn unclipped",
                       GLClipStack::MAX_DEPTH);
        }
    }
}

void GLRenderer::beginClippedContent() {
    _batches.closeBatch();
    if (recordingFrame()) {
        _recorded.addClipContent();
        return;
    }
    beginClippedContentNow();
}

void GLRenderer::beginClippedContentNow() {
    flush();
    Surface& surface = currentSurface();
    if (surface.clipsBeyondDepth > 0) {
        return;
    }
    if (surface.clips.isOpening()) {
        // Rectangles are tried first, as the scissor needs no stencil. An empty list is an answer
        // too: a plain clip then shows nothing and an inverted one cuts nothing away.
        if (std::optional<std::vector<PixelRect>> rects = maskRectangles(surface)) {
            surface.pendingMask.clear();
            surface.clips.clipToRects(std::move(*rects));
            return;
        }
        settleOpeningMask();
        // Settling may have failed for want of a stencil. The level is popped by then, and
        // startContent would act on the level around it.
        if (surface.clipsBeyondDepth > 0) {
            return;
        }
    }
    // The mask's quads may still be buffered and must be drawn while GL writes the level's bit;
    // startContent then turns colour writing back on and stencil writing off.
    flush();
    surface.clips.startContent();
}

void GLRenderer::settleOpeningMask() {
    Surface& surface = currentSurface();
    if (!surface.clips.isOpening()) {
        return;
    }
    // Only the frame can be given a stencil later on; a surface of any other kind has to bring its
    // own.
    if (!surface.hasStencil && (&surface != &_frame || !giveFrameAStencil())) {
        surface.pendingMask.clear();
        surface.clips.pop();
        // The popped level is counted as one beyond the depth, so its endClip lowers the count
        // instead of closing an outer clip.
        if (surface.clipsBeyondDepth++ == 0) {
            logMessage(LogLevel::Error, LogCategory::Render, "no stencil for a clip by shape: drawn unclipped");
        }
        return;
    }
    // Comes before the quads are buffered, as bufferQuads may already draw when a batch is full,
    // and those vertices must go to the stencil bit and not to the picture.
    surface.clips.startStencilMask();
    std::vector<PendingMask> mask = std::move(surface.pendingMask);
    surface.pendingMask.clear();
    for (const PendingMask& part : mask) {
        bufferQuads(part.texture, part.quads.data(), part.quads.size());
    }
}

std::optional<std::vector<PixelRect>> GLRenderer::maskRectangles(const Surface& surface) const {
    if (surface.clips.getMaskAlphaThreshold() < 1.0f) {
        return std::nullopt; // the mask's shape depends on its pixels
    }
    std::vector<PixelRect> rects;
    for (const PendingMask& part : surface.pendingMask) {
        for (const Quad& quad : part.quads) {
            std::optional<PixelRect> rect = pixelsCovered(quad, surface);
            if (!rect) {
                // A single quad at an angle sends the whole mask to the stencil, since the scissor
                // can only cut upright rectangles.
                return std::nullopt;
            }
            if (!rect->isEmpty()) {
                rects.push_back(*rect);
            }
        }
    }
    // Overlapping rectangles would show content twice where they meet.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (rects[i].overlaps(rects[j])) {
                return std::nullopt;
            }
        }
    }
    return rects;
}

void GLRenderer::endClip() {
    _batches.closeBatch();
    if (recordingFrame()) {
        _recorded.addClipEnd();
        return;
    }
    endClipNow();
}

void GLRenderer::endClipNow() {
    // The content is drawn while its clip still holds; popped first, it would be drawn with the
    // outer clip only.
    flush();
    Surface& surface = currentSurface();
    if (surface.clipsBeyondDepth > 0) {
        --surface.clipsBeyondDepth;
        return;
    }
    ENGINE_ASSERT(!surface.clips.isEmpty(), "endClip without a clip");
    surface.clips.pop();
}

// --- render targets ---------------------------------------------------------------------------

Texture2D* GLRenderer::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        ENGINE_ASSERT(false, "render target without pixels");
        return nullptr;
    }
    std::unique_ptr<GLTextureHandle> handle = newRenderTarget(pixelsWide, pixelsHigh, nullptr);
    return handle ? Texture2D::createForRenderer(pixelsWide, pixelsHigh, std::move(handle)) : nullptr;
}

// A texture with its framebuffer and stencil, holding `pixels` (rows from the bottom; null:
// whatever the driver leaves); null, logged, when the driver cannot draw into it.
std::unique_ptr<GLTextureHandle> GLRenderer::newRenderTarget(int pixelsWide, int pixelsHigh, const void* pixels) {
    GLuint texture = newTexture();
    setTextureParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    auto handle = std::make_unique<GLTextureHandle>(
        _contextAlive, texture, Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)));

    GLuint framebuffer = 0;
    GLuint stencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &stencil);
    handle->attachFramebuffer(framebuffer, stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, _packedDepthStencil ? 0x88F0 /* DEPTH24_STENCIL8_OES */ : GL_STENCIL_INDEX8,
                          pixelsWide, pixelsHigh);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (_packedDepthStencil) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, currentSurface().framebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logMessage(LogLevel::Error, LogCategory::Render, "render target of %dx%d pixels is incomplete (0x%x)",
                   pixelsWide, pixelsHigh, status);
        return nullptr;
    }
    return handle;
}

void GLRenderer::beginRenderTarget(Texture2D* target, std::optional<Color4F> clearColor) {
    GLTextureHandle* handle = currentHandle(target);
    if (!handle || !handle->isRenderTarget()) {
        ENGINE_ASSERT(false, "beginRenderTarget on a texture that is no render target");
        return;
    }
    stopRecording(); // what the frame showed of the target so far was drawn with its old pixels
    flush();
    _batches.closeBatch();
    target->markContentChanged();
    Size pixels(static_cast<float>(target->getPixelsWide()), static_cast<float>(target->getPixelsHigh()));
    _targets.emplace_back(handle->getFramebuffer(), pixels, Rect(Vec2::ZERO, pixels), true);
    _targets.back().target = handle;
    bindSurface(_targets.back());
    if (clearColor) {
        clearSurface(*clearColor);
    }
}

void GLRenderer::endRenderTarget() {
    if (_targets.empty()) {
        ENGINE_ASSERT(false, "endRenderTarget without beginRenderTarget");
        return;
    }
    flush();
    _batches.closeBatch();
    ENGINE_ASSERT(_targets.back().clips.isEmpty(), "render target ended inside a clip");
    // Kept in memory too: a context lost in the background takes the target's pixels with it.
    const Surface& ended = _targets.back();
    ended.target->keepPixels(
        readRows(ended.framebuffer, static_cast<int>(ended.pixels.width), static_cast<int>(ended.pixels.height)));
    _targets.pop_back();
    bindSurface(currentSurface());
}

Image GLRenderer::readRenderTarget(Texture2D* target) {
    GLTextureHandle* handle = currentHandle(target);
    if (!handle || !handle->isRenderTarget()) {
        ENGINE_ASSERT(false, "readRenderTarget on a texture that is no render target");
        return {};
    }
    flush();
    _batches.closeBatch();
    const int width = target->getPixelsWide();
    const int height = target->getPixelsHigh();
    if (!isBeingDrawn(handle) && !handle->getKeptPixels().empty()) {
        return topDown(handle->getKeptPixels(), width, height); // as last drawn, without a second read
    }
    return topDown(readRows(handle->getFramebuffer(), width, height), width, height);
}

bool GLRenderer::isBeingDrawn(const GLTextureHandle* target) const {
    return std::any_of(_targets.begin(), _targets.end(),
                       [target](const Surface& surface) { return surface.target == target; });
}

Image GLRenderer::readFrame() {
    if (!_recording && !_owed.empty()) {
        drawOwed(); // the frame as it will be shown
    }
    stopRecording();
    flush();
    _batches.closeBatch();
    const int width = static_cast<int>(_frame.pixels.width);
    const int height = static_cast<int>(_frame.pixels.height);
    return topDown(readRows(0, width, height), width, height);
}

// The framebuffer's pixels as GL reads them, rows from the bottom.
std::vector<std::uint8_t> GLRenderer::readRows(GLuint framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * 4 * height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, currentSurface().framebuffer);
    return bottomUp;
}

Image GLRenderer::topDown(const std::vector<std::uint8_t>& bottomUp, int width, int height) {
    if (bottomUp.empty()) {
        return {};
    }
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&rows[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    }
    Image image;
    image.initWithRawData(width, height, std::move(rows), true);
    return image;
}

} // namespace engine
