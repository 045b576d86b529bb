#include "engine/backends/gl/RecordedFrame.h"

#include <cmath>
#include <cstring>

#include "engine/backends/gl/DamageRegion.h"
#include "engine/backends/gl/GLTextureHandle.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// How many commands apart two frames may pick up the same drawing again after a difference
// (a node that came or went, a label whose letters changed).
constexpr std::size_t kResyncReach = 8;

// Padding between the fields could hold any bytes, and memcmp would then tell equal quads apart.
static_assert(sizeof(Quad) == 4 * (2 * sizeof(Vec2) + sizeof(Color4B)), "quads compare as bytes");

// Padding-free (asserted above); bytes that differ only in -0 against 0 just draw the quad again.
bool sameQuad(const Quad& a, const Quad& b) {
    return std::memcmp(&a, &b, sizeof(Quad)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

// Halvings a picture not yet uploaded may still get, for the filtering reach below.
constexpr float kMostHalvings = 3;
// Drawn texels a picture's colour may spread by: the filter's one, one of a reduced level's
// and one for rounding.
constexpr float kSpreadTexels = 3;

// How far from its centre `texture` may colour pixels, in texture space: its visible pixels'
// reach and what filtering spreads them by at the level it is drawn at; zero when unknown.
Vec2 reachOf(const Texture2D* texture) {
    if (!texture) {
        return Vec2::ZERO;
    }
    const Vec2& visible = texture->getCoverage().reachFromCentre;
    if (visible.x <= 0 || visible.y <= 0) {
        return Vec2::ZERO;
    }
    const auto* handle = dynamic_cast<const GLTextureHandle*>(texture->getHandle());
    Size drawn(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    drawn = handle ? handle->getTexels() : drawn * std::pow(0.5f, kMostHalvings);
    if (drawn.width <= 0 || drawn.height <= 0) {
        return Vec2::ZERO;
    }
    return Vec2(visible.x + kSpreadTexels / drawn.width, visible.y + kSpreadTexels / drawn.height);
}

} // namespace

// `first` is left out because the same drawing sits at another index once an earlier command has
// grown or shrunk. Equal counts matter beyond the comparison: addChangedVertices reads both
// frames' vertices with a single count.
bool RecordedFrame::Command::drawsLike(const Command& other) const {
    return kind == other.kind && contentId == other.contentId && count == other.count &&
           alphaThreshold == other.alphaThreshold && inverted == other.inverted && lineColor == other.lineColor;
}

void RecordedFrame::clear() {
    _commands.clear();
    _quads.clear();
    _lineEnds.clear();
    _wholeQuadsMask = false;
}

void RecordedFrame::addQuads(Texture2D* texture, const Quad* quads, std::size_t count) {
    Command command = Command::of(Kind::Quads);
    command.texture = texture;
    command.contentId = texture ? texture->getContentId() : 0;
    command.reach = _wholeQuadsMask ? Vec2::ZERO : reachOf(texture);
    command.first = _quads.size();
    command.count = count;
    _quads.insert(_quads.end(), quads, quads + count);
    _commands.push_back(command);
}

void RecordedFrame::addLines(const Vec2* endpoints, std::size_t count, Color4B color) {
    Command command = Command::of(Kind::Lines);
    command.lineColor = color;
    command.first = _lineEnds.size();
    // Counts end points, not lines.
    command.count = count;
    _lineEnds.insert(_lineEnds.end(), endpoints, endpoints + count);
    _commands.push_back(command);
}

void RecordedFrame::addClipMask(float alphaThreshold, bool inverted) {
    Command command = Command::of(Kind::ClipMask);
    command.alphaThreshold = alphaThreshold;
    command.inverted = inverted;
    _commands.push_back(command);
    // Such a mask clips by its quads' rectangles, whatever pixels they hold.
    _wholeQuadsMask = alphaThreshold >= 1;
}

void RecordedFrame::addChanges(const RecordedFrame& before, const RecordedFrame& now, DamageRegion& damage) {
    const std::vector<Command>& old = before._commands;
    const std::vector<Command>& current = now._commands;
    auto alike = [&](std::size_t i, std::size_t j) {
        return i < old.size() && j < current.size() && old[i].drawsLike(current[j]);
    };
    // Where the drawing goes on alike after a difference: the nearest pair of commands that
    // is alike and followed by another such pair (or by the end of either frame).
    auto resync = [&](std::size_t i, std::size_t j, std::size_t& skipOld, std::size_t& skipNew) {
        // Skips are tried by their sum, smallest first: (0,1), (1,0), then (0,2), (1,1), (2,0) and
        // so on. With old A B C and current A X B C, the walk stops at B against X; skipping 0 old
        // and 1 new pairs B with B, C with C confirms it, and only X is marked.
        for (std::size_t reach = 1; reach <= kResyncReach; ++reach) {
            for (std::size_t a = 0; a <= reach; ++a) {
                std::size_t b = reach - a;
                bool confirmed = i + a + 1 >= old.size() || j + b + 1 >= current.size() || alike(i + a + 1, j + b + 1);
                if (alike(i + a, j + b) && confirmed) {
                    skipOld = a;
                    skipNew = b;
                    return true;
                }
            }
        }
        return false;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < old.size() && j < current.size()) {
        if (alike(i, j)) {
            addChangedVertices(before, old[i++], now, current[j++], damage);
            continue;
        }
        // These stay at 1 when resync finds nothing, so one command of each frame is marked and
        // passed. A pair it does find skips at least one command in all, so the loop moves on
        // either way.
        std::size_t skipOld = 1;
        std::size_t skipNew = 1;
        resync(i, j, skipOld, skipNew);
        before.addRange(i, i + skipOld, damage);
        now.addRange(j, j + skipNew, damage);
        i += skipOld;
        j += skipNew;
    }
    // The loop ends when either frame runs out, so at most one of these two calls has commands
    // left to mark.
    before.addRange(i, old.size(), damage);
    now.addRange(j, current.size(), damage);
}

void RecordedFrame::addChangedVertices(const RecordedFrame& before, const Command& old, const RecordedFrame& now,
                                       const Command& current, DamageRegion& damage) {
    if (current.kind == Kind::Quads) {
        const Quad* oldQuads = before.quadsOf(old);
        const Quad* newQuads = now.quadsOf(current);
        for (std::size_t q = 0; q < current.count; ++q) {
            if (!sameQuad(oldQuads[q], newQuads[q])) {
                damage.add(oldQuads[q], old.reach);
                damage.add(newQuads[q], current.reach);
            }
        }
    } else if (current.kind == Kind::Lines &&
               std::memcmp(before.lineEndsOf(old), now.lineEndsOf(current), current.count * sizeof(Vec2)) != 0) {
        damage.add(before.lineEndsOf(old), old.count);
        damage.add(now.lineEndsOf(current), current.count);
    }
}

void RecordedFrame::addRange(std::size_t from, std::size_t to, DamageRegion& damage) const {
    for (std::size_t index = from; index < to && index < _commands.size(); ++index) {
        addDrawing(index, damage);
    }
}

void RecordedFrame::addDrawing(std::size_t index, DamageRegion& damage) const {
    const Command& command = _commands[index];
    switch (command.kind) {
    case Kind::Quads:
        for (std::size_t q = 0; q < command.count; ++q) {
            damage.add(quadsOf(command)[q], command.reach);
        }
        break;
    case Kind::Lines:
        damage.add(lineEndsOf(command), command.count);
        break;
    default:
        // A clip that came, went or changed: whatever it holds may now show differently.
        addClipSpan(index, damage);
        break;
    }
}

void RecordedFrame::addClipSpan(std::size_t index, DamageRegion& damage) const {
    // Back to the mask that opens the innermost clip holding `index`.
    std::size_t opening = index;
    // Going backwards, an end met on the way belongs to a nested clip, so the next mask is that
    // clip's and is passed over. The end at `index` itself is not counted, as its own mask is the
    // one sought. In Mask, Mask, End, End, starting from the last End, the inner End raises
    // `inner` to 1, the second Mask lowers it to 0 and the first Mask stops the search.
    for (int inner = 0;; --opening) {
        const Kind kind = _commands[opening].kind;
        if (kind == Kind::ClipMask && inner == 0) {
            break;
        }
        inner += kind == Kind::ClipEnd && opening != index ? 1 : 0;
        inner -= kind == Kind::ClipMask ? 1 : 0;
        if (opening == 0) {
            addRange(0, _commands.size(), damage); // unbalanced: everything may differ
            return;
        }
    }
    // On to the end that closes it.
    int depth = 0;
    // The opening mask raises `depth` to 1 and its own end brings it back to 0. The quads and
    // lines between them are marked, those of the mask's shape and of nested clips included.
    for (std::size_t at = opening; at < _commands.size(); ++at) {
        const Kind kind = _commands[at].kind;
        if (kind == Kind::Quads || kind == Kind::Lines) {
            addDrawing(at, damage);
        }
        depth += kind == Kind::ClipMask ? 1 : 0;
        depth -= kind == Kind::ClipEnd ? 1 : 0;
        if (depth == 0) {
            break;
        }
    }
}

} // namespace engine
