// Sprite sheets: a sheet read from any bytes gives frames that sprites show and draw, or
// nothing; never a fault.
#include "engine/backends/null/NullRenderer.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::startHeadlessDirector();
    // The sheets' picture: small, so that decoding it again for every input costs little.
    engine::Image(64, 32, engine::Color4B::WHITE)
        .saveToFile((fuzz::scratchFolder() / "resources" / "sheet.png").string(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(fuzz::scratchFolder() / "resources" / "sheet.plist", fuzz::asText(data, size));
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheet.plist");
    engine::NullRenderer renderer;
    renderer.beginFrame(engine::Rect(0, 0, 1080, 1920), engine::Size(1080, 1920));
    for (const char* name : {"1r.png", "2p.png", "3pi.png", "4b.png", "5y.png", "6g.png", "1r_splash.png", "x"}) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        sprite->setFlippedX(size % 2 == 0);
        sprite->setFlippedY(size % 3 == 0);
        (void)sprite->getPictureRect();
        sprite->draw(renderer, engine::AffineTransform::IDENTITY);
    }
    renderer.endFrame();
    fuzz::forgetCachedResources();
    return 0;
}
