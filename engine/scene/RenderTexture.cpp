/*
 * Lets nodes be drawn into an off-screen target that then appears in the scene through a child
 * sprite. Set-up creates the target, the sprite and a transparent first image. After that, begin
 * or beginWithClear opens a pass, render draws into it and end closes it, with one flag tracking
 * whether a pass is open.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased(new RenderTexture,
                              [width, height](RenderTexture* node) { return node->initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height) {
    _renderer = Director::getInstance()->getRenderer();
    if (!_renderer) {
        logMessage(LogLevel::Error, LogCategory::Render, "a %dx%d render texture needs a renderer", width, height);
        return false;
    }
    _target = _renderer->createRenderTarget(width, height);
    if (!_target || !init()) {
        return false;
    }
    _sprite = Sprite::createWithTexture(_target.get());
    if (!_sprite) {
        return false;
    }
    setContentSize(_target->getContentSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The sprite's corner sits at this node's content origin, so the picture fills the content
    // rectangle although this node is anchored at its middle.
    _sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_sprite.get());
    // Start transparent: a new target's pixels are whatever the driver left there.
    beginWithClear(0, 0, 0, 0);
    end();
    return true;
}

void RenderTexture::begin() {
    ENGINE_ASSERT(!_drawing, "RenderTexture::begin while drawing");
    // Passes no clear colour, unlike beginWithClear.
    _renderer->beginRenderTarget(_target.get(), std::nullopt);
    _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    ENGINE_ASSERT(!_drawing, "RenderTexture::beginWithClear while drawing");
    _renderer->beginRenderTarget(_target.get(), Color4F(r, g, b, a));
    _drawing = true;
}

void RenderTexture::render(Node* node) {
    if (!_drawing || !node) {
        ENGINE_ASSERT(_drawing, "RenderTexture::render outside begin and end");
        return;
    }
    // Identity stands in for the parent, so ancestors do not count: a node at (50, 20) under a
    // parent at (100, 0) is placed at (50, 20).
    node->visit(*_renderer, AffineTransform::IDENTITY);
}

void RenderTexture::end() {
    if (!_drawing) {
        ENGINE_ASSERT(false, "RenderTexture::end without begin");
        return;
    }
    _renderer->endRenderTarget();
    _drawing = false;
}

Image RenderTexture::newImage() const { return _renderer->readRenderTarget(_target.get()); }

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) const {
    return newImage().saveToFile(path, withAlpha);
}

} // namespace engine
