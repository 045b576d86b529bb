/*
 * Darkens a picture by laying a stretched overlay image over it inside a clipping node, whose
 * stencil is a second sprite of the same picture.
 */
#include "MyUtils/SpriteColorUtils.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kOverlay = "titleScreen/blackBG.png";
// Half-transparent edges of the picture stay uncovered.
constexpr float kStencilAlphaThreshold = 0.8f;
} // namespace

engine::Sprite* SpriteColorUtils::createWhiteSprite(const std::string& file) {
    return createWhiteSprite(engine::Sprite::create(file), engine::Sprite::create(file));
}

engine::Sprite* SpriteColorUtils::createWhiteSprite(engine::Sprite* sprite, engine::Sprite* stencil) {
    // The clipper sits at the sprite's lower-left corner, so the stencil must hang from its own
    // corner to line up with the picture.
    stencil->setAnchorPoint(engine::Vec2(0, 0));
    auto* clipper = engine::ClippingNode::create(stencil);
    clipper->setAlphaThreshold(kStencilAlphaThreshold);

    const engine::Size size = sprite->getContentSize();
    engine::Sprite* overlay = engine::Sprite::create(kOverlay);
    const engine::Size overlaySize = overlay->getContentSize();
    overlay->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    // A picture 100 wide over an overlay 20 wide gives scale 5; an overlay without width keeps 1,
    // avoiding a division by zero.
    overlay->setScaleX(overlaySize.width > 0 ? size.width / overlaySize.width : 1);
    overlay->setScaleY(overlaySize.height > 0 ? size.height / overlaySize.height : 1);
    clipper->addChild(overlay);
    sprite->addChild(clipper, 1);
    return sprite;
}
