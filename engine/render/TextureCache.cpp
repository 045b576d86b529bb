#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/DrawnLevel.h"

namespace engine {

TextureCache::TextureCache(MainThreadPoster poster, PathResolver resolver, WindowScale windowScale)
    : _poster(std::move(poster)), _resolver(std::move(resolver)), _windowScale(std::move(windowScale)),
      _self(std::make_shared<TextureCache*>(this)) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::resolve(const std::string& path) const {
    std::string resolved = _resolver ? _resolver(path) : path;
    if (resolved.empty()) {
        logMessage(LogLevel::Error, LogCategory::Render, "picture '%s' not found", path.c_str());
    }
    return resolved;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = getTextureForKey(path)) {
        return cached;
    }
    if (_failed.count(path)) {
        return nullptr;
    }
    std::string file = resolve(path);
    Image image;
    if (file.empty() || !image.initWithImageFile(file)) {
        _failed.insert(path);
        return nullptr;
    }
    return addImage(std::move(image), path);
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture) {
        _textures[key] = texture;
    }
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, LoadCallback callback, LoadLevel level) {
    auto found = _pending.find(path);
    if (found != _pending.end()) {
        found->second.callbacks.push_back(std::move(callback));
        return;
    }
    _pending[path] = PendingLoad{_generation, {std::move(callback)}};
    std::weak_ptr<TextureCache*> alive = _self;
    float pixelsPerPoint = level == LoadLevel::Window && _windowScale ? _windowScale() : 1.0f;
    // Runs on a decoding thread, or on this one for a picture that needs none. Halving there
    // keeps the full pixels of a picture that waits for its screen out of memory.
    auto post = [poster = _poster, alive, path, generation = _generation,
                 pixelsPerPoint](const std::shared_ptr<Image>& image) {
        const int wide = image ? image->getWidth() : 0;
        const int high = image ? image->getHeight() : 0;
        DrawnLevel drawn = DrawnLevel::of(wide, high, pixelsPerPoint);
        if (image && !drawn.holds(*image)) {
            *image = drawn.reduce(*image);
        }
        poster([alive, path, generation, image, wide, high] {
            if (auto cache = alive.lock()) {
                (*cache)->deliver(path, generation, image, wide, high);
            }
        });
    };
    if (getTextureForKey(path)) {
        post(nullptr);
        return;
    }
    if (_failed.count(path)) {
        post(std::make_shared<Image>());
        return;
    }
    std::string file = resolve(path);
    if (file.empty()) {
        post(std::make_shared<Image>());
        return;
    }
    _worker.enqueue(file, post);
}

void TextureCache::deliver(const std::string& key, unsigned generation, const std::shared_ptr<Image>& image,
                           int pixelsWide, int pixelsHigh) {
    auto found = _pending.find(key);
    if (found == _pending.end() || found->second.generation != generation) {
        return; // cancelled
    }
    std::vector<LoadCallback> callbacks = std::move(found->second.callbacks);
    _pending.erase(found);
    Texture2D* texture = getTextureForKey(key);
    if (!texture && image && !image->isEmpty()) {
        texture = Texture2D::createWithReducedImage(std::move(*image), pixelsWide, pixelsHigh);
        _textures[key] = texture;
    } else if (!texture && image) {
        _failed.insert(key); // decoding failed; a cached picture posts no image
    }
    for (auto& callback : callbacks) {
        if (callback) {
            callback(texture);
        }
    }
}

void TextureCache::unbindAllImageAsync() {
    _pending.clear();
    ++_generation;
    _worker.dropQueued();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _failed.clear();
}

std::size_t TextureCache::getTotalBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : _textures) {
        bytes += texture->getByteSize();
    }
    return bytes;
}

} // namespace engine
