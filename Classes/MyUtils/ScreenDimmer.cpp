/*
 * Loads a picture and, on each entry, moves and stretches it until its edges meet those of the
 * visible screen. Fitting waits for onEnter because the result depends on the parent's space.
 */
#include "MyUtils/ScreenDimmer.h"

#include "MyUtils/VisibleRect.h"

using engine::Vec2;

ScreenDimmer* ScreenDimmer::create() {
    return engine::createAutoreleased(
        new ScreenDimmer, [](ScreenDimmer* dimmer) { return dimmer->initWithFile("titleScreen/blackBG.png"); });
}

void ScreenDimmer::onEnter() {
    Sprite::onEnter();
    coverVisibleRect();
}

void ScreenDimmer::coverVisibleRect() {
    const engine::Size picture = getContentSize();
    if (picture.width <= 0 || picture.height <= 0) {
        return; // the picture is missing; the engine has said so
    }
    Vec2 lowLeft = VisibleRect::leftBottom(), upRight = VisibleRect::rightTop();
    if (const engine::Node* parent = getParent()) {
        lowLeft = parent->convertToNodeSpace(lowLeft);
        upRight = parent->convertToNodeSpace(upRight);
    }
    setPosition((lowLeft + upRight) * 0.5f);
    // Each axis has its own scale: corners (0, 0) and (640, 960) with a 64 by 64 picture give
    // position (320, 480) and scales 10 and 15.
    setScaleX((upRight.x - lowLeft.x) / picture.width);
    setScaleY((upRight.y - lowLeft.y) / picture.height);
}
