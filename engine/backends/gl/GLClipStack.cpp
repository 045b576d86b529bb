#include "engine/backends/gl/GLClipStack.h"

#include <GLES2/gl2.h>

namespace engine {

bool GLClipStack::pushMask(float alphaThreshold, bool inverted) {
    if (getDepth() >= MAX_DEPTH) {
        return false;
    }
    _levels.push_back({alphaThreshold, inverted, true});
    unsigned bit = 1u << (_levels.size() - 1);
    // A sibling at this depth may have left its mask in this bit: start it clear.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyMaskWriting(bit);
    return true;
}

void GLClipStack::startContent() {
    if (!_levels.empty()) {
        _levels.back().writingMask = false;
    }
    apply();
}

void GLClipStack::pop() {
    if (!_levels.empty()) {
        _levels.pop_back();
    }
    apply();
}

void GLClipStack::apply() const {
    if (_levels.empty()) {
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    if (_levels.back().writingMask) {
        applyMaskWriting(1u << (_levels.size() - 1));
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
        unsigned bit = 1u << i;
        mask |= bit;
        if (!_levels[i].inverted) {
            reference |= bit;
        }
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(reference), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace engine
