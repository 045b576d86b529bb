#pragma once

#include <string>

#include "Bubble.h"
#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"

class b2Body;

/// A coloured drop thrown by a disappearing bubble: a dynamic physics body that slows down,
/// fades, and wobbles every fixed bubble it passes once.
class BubbleSplash : public engine::Sprite {
public:
    static BubbleSplash* create(BubbleType type, engine::Vec2 position, engine::Vec2 direction);
    static std::string getSpriteName(BubbleType type);
    ~BubbleSplash() override;
    bool init(BubbleType type, engine::Vec2 position, engine::Vec2 direction);
    /// A splash that leaves the field takes its body with it.
    void cleanup() override;

    void initPhysicsBody();
    void removePhysicsBody();
    void checkCollideBubble(float dt);
    b2Body* getBody() const { return _body; }
    const engine::Vector<Bubble*>& getHitBubbles() const { return _hitBubbles; }

protected:
    BubbleSplash() = default;

private:
    using engine::Sprite::init; // a splash is only ever made with its colour
    /// The radius of the body, in points.
    float bodyRadius() const;

    b2Body* _body = nullptr;
    engine::Vector<Bubble*> _hitBubbles;
};
