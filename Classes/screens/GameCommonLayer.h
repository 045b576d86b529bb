#pragma once

#include "engine/scene/Layer.h"

/// A layer whose pause and resume reach each direct child, so that pausing the physics layer
/// freezes the whole field below it.
class GameCommonLayer : public engine::Layer {
public:
    static GameCommonLayer* create();

    /// Pauses this layer's own callbacks and actions, then each direct child in child order.
    void pause() override;
    /// The mirror of pause().
    void resume() override;

protected:
    GameCommonLayer() = default;
};
