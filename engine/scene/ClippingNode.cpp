/*
 * Draws a node's content through a mask made by a separate stencil node. A visit draws the stencil
 * between beginClipMask and beginClippedContent, then this node and its children as the content,
 * and endClip closes the sequence. The stencil is held outside the child list, so enter, exit and
 * cleanup have to be passed on to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createAutoreleased(new ClippingNode, [](ClippingNode* node) { return node->init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) {
        node->setStencil(stencil);
    }
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil && _running) {
        _stencil->onExit();
    }
    if (_stencil) {
        _stencil->cleanup(); // the old stencil goes for good
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The stencil lives outside the child list but runs its actions like a child.
    if (_stencil) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (_stencil) {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (_stencil) {
        _stencil->cleanup();
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) {
        return;
    }
    if (!_stencil) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil is visited directly, so it needs this combined transform to sit in the node's
    // space. Node::visit gets parentTransform instead; passing the combined one there would apply
    // this node's transform twice.
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    renderer.beginClipMask(_alphaThreshold, _inverted);
    _stencil->visit(renderer, transform);
    renderer.beginClippedContent();
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

} // namespace engine
