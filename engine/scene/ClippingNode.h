#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

/// Shows its children only where its stencil node draws pixels more opaque than the alpha
/// threshold, or, inverted, only where it does not. The stencil is positioned in this node's
/// space and is not shown itself. Clipping nodes nest. Main thread only.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    /// 0..1: stencil pixels with alpha above it clip; 1 and above: every pixel drawn clips.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

} // namespace engine
