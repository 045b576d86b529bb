/*
 * Nested clips are held as a stack of levels and turned into GL scissor and stencil state. A level
 * is pushed unsettled, then becomes either rectangles, which cut the list of reachable pieces, or
 * a stencil mask, which is first written and then tested by content. The apply functions derive
 * the GL state from the whole stack, so closing a level needs no saved state.
 */
#include "engine/backends/gl/GLClipStack.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

namespace engine {

void GLClipStack::limitTo(std::vector<PixelRect> pieces) {
    _roots = std::move(pieces);
    recomputePieces();
    apply();
}

bool GLClipStack::push(float alphaThreshold, bool inverted) {
    if (getDepth() >= MAX_DEPTH) {
        return false;
    }
    // GL stays untouched until the mask is settled. A level's index is also its stencil bit, so
    // refusing a ninth level keeps the highest bit at 1 << 7.
    _levels.push_back({alphaThreshold, inverted, Kind::Opening, {}});
    return true;
}

void GLClipStack::clipToRects(std::vector<PixelRect> rects) {
    if (_levels.empty()) {
        return;
    }
    _levels.back().kind = Kind::Rects;
    _levels.back().rects = std::move(rects);
    recomputePieces();
    apply();
}

void GLClipStack::startStencilMask() {
    if (_levels.empty()) {
        return;
    }
    _levels.back().kind = Kind::WritingStencil;
    // A sibling at this depth may have left its mask in this bit: start it clear, everywhere.
    glDisable(GL_SCISSOR_TEST);
    // The write mask confines glClear to this level's bit, so the masks of enclosing levels
    // survive.
    glStencilMask(1u << (_levels.size() - 1));
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    apply();
}

void GLClipStack::startContent() {
    if (!_levels.empty() && _levels.back().kind == Kind::WritingStencil) {
        _levels.back().kind = Kind::Stencil;
    }
    apply();
}

void GLClipStack::pop() {
    if (!_levels.empty()) {
        _levels.pop_back();
    }
    // A cut cannot be undone in place, so the pieces are built again from the roots.
    recomputePieces();
    apply();
}

bool GLClipStack::isScissored() const {
    if (_roots.size() != 1 || _roots.front() != _surface) {
        return true;
    }
    return std::any_of(_levels.begin(), _levels.end(), [](const Level& level) { return level.kind == Kind::Rects; });
}

void GLClipStack::recomputePieces() {
    _pieces = _roots;
    for (const Level& level : _levels) {
        if (level.kind != Kind::Rects) {
            continue;
        }
        std::vector<PixelRect> next;
        for (const PixelRect& rect : level.rects) {
            if (level.inverted) {
                // Each rectangle is cut from what the ones before it left, hence the swap inside
                // the loop.
                next.clear();
                for (const PixelRect& piece : _pieces) {
                    piece.appendWithout(rect, next);
                }
                _pieces.swap(next);
                continue;
            }
            for (const PixelRect& piece : _pieces) {
                if (PixelRect kept = piece.intersection(rect); !kept.isEmpty()) {
                    next.push_back(kept);
                }
            }
        }
        // Pieces and rectangles are each disjoint, so their intersections are too. A plain level
        // without rectangles leaves no pieces.
        if (!level.inverted) {
            _pieces.swap(next);
        }
    }
}

void GLClipStack::apply() const {
    applyStencil();
    applyScissor();
}

void GLClipStack::applyScissor() const {
    if (!isScissored()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Several pieces are drawn one by one (the renderer sets each); none lets nothing through.
    PixelRect first = _pieces.empty() ? PixelRect{} : _pieces.front();
    glScissor(first.x, first.y, first.width, first.height);
}

void GLClipStack::applyStencil() const {
    // An opening level has no mask in the stencil yet, so the state follows the innermost level
    // below it.
    auto settled =
        std::find_if(_levels.rbegin(), _levels.rend(), [](const Level& level) { return level.kind != Kind::Opening; });
    bool anyStencil = std::any_of(_levels.begin(), _levels.end(), [](const Level& level) {
        return level.kind == Kind::Stencil || level.kind == Kind::WritingStencil;
    });
    if (!anyStencil) {
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    if (settled != _levels.rend() && settled->kind == Kind::WritingStencil) {
        // The distance to rend() less one is the level's index: with three levels and the top one
        // opening, 3 - 1 - 1 = 1.
        applyMaskWriting(1u << (_levels.rend() - settled - 1));
    } else {
        applyContentTest();
    }
}

void GLClipStack::applyMaskWriting(unsigned bit) const {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(bit);
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void GLClipStack::applyContentTest() const {
    unsigned reference = 0;
    unsigned mask = 0;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i].kind != Kind::Stencil) {
            continue;
        }
        unsigned bit = 1u << i;
        mask |= bit;
        if (!_levels[i].inverted) {
            reference |= bit;
        }
    }
    // With a plain stencil level 0, rectangles at level 1 and an inverted stencil level 2, mask is
    // 5 and reference 1: bit 0 must be set and bit 2 clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(reference), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace engine
