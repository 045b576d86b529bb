/*
 * Finds or loads textures by key, either at once in addImage() or through the worker in
 * addImageAsync(). A background load lives in _pending until deliver() runs on the main thread,
 * files the texture and calls back; addImage() may take its result earlier and leaves the entry
 * for that delivery. _failed stops repeated tries, and the generation number tells cancelled
 * deliveries from current ones. Window-level arrivals also queue for uploadAhead(), which hands
 * them to the renderer between frames.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// _self holds the only strong pointer, so the weak copies in posted tasks expire with the cache.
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

// Halved on the way in, a picture that waits for its screen keeps no full pixels.
float TextureCache::pixelsPerPointFor(LoadLevel level) const {
    // The scale is asked for as each load starts; a later change of the window does not alter
    // loads under way.
    return level == LoadLevel::Window && _windowScale ? _windowScale() : 1.0f;
}

Texture2D* TextureCache::addImage(const std::string& path, LoadLevel level) {
    if (Texture2D* cached = getTextureForKey(path)) {
        return cached;
    }
    if (_failed.count(path)) {
        return nullptr;
    }
    // The future is valid only while a decoding is there to take: loads of cached or failed
    // pictures have none, and takeDecoding() clears it.
    if (auto pending = _pending.find(path); pending != _pending.end() && pending->second.decoding.valid()) {
        return takeDecoding(path, pending->second);
    }
    std::string file = resolve(path);
    const float pixelsPerPoint = pixelsPerPointFor(level);
    ++_picturesWaitedFor;
    DecodedPicture picture = file.empty() ? DecodedPicture() : DecodedPicture::fromFile(file, pixelsPerPoint);
    if (picture.image.isEmpty()) {
        _failed.insert(path);
        return nullptr;
    }
    return addDecoded(std::move(picture), path, file, pixelsPerPoint);
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    return addPicture(DecodedPicture::of(std::move(image)), key);
}

// An empty picture leaves an earlier texture of the key in place. A key listed in _failed can
// still be filled here, as addImage() looks at the cached textures first.
Texture2D* TextureCache::addPicture(DecodedPicture picture, const std::string& key) {
    Texture2D* texture = Texture2D::createWithPicture(std::move(picture));
    if (texture) {
        _textures[key] = texture;
    }
    return texture;
}

// A picture from a file decodes it again should the renderer lose it, rather than keep its pixels.
Texture2D* TextureCache::addDecoded(DecodedPicture picture, const std::string& key, const std::string& file,
                                    float pixelsPerPoint) {
    Texture2D* texture = addPicture(std::move(picture), key);
    if (texture) {
        // File and scale are captured by value, so the pixels come back at the same level even if
        // the window has changed or the cache is gone.
        texture->setPixelSource(
            [file, pixelsPerPoint] { return DecodedPicture::fromFile(file, pixelsPerPoint).image; });
    }
    return texture;
}

Texture2D* TextureCache::takeDecoding(const std::string& key, PendingLoad& load) {
    ++_picturesWaitedFor;
    _worker.hurry(load.file);
    // Blocks the main thread until the worker has the result.
    ImageDecodeWorker::Result picture = load.decoding.get();
    load.decoding = {};
    // The move below empties a picture that others may share, so deliver() must neither use it nor
    // take it for a failure.
    load.taken = true;
    if (picture->image.isEmpty()) {
        _failed.insert(key); // the decoder logged why
        return nullptr;
    }
    return addDecoded(std::move(*picture), key, load.file, load.pixelsPerPoint);
}

void TextureCache::addImageAsync(const std::string& path, LoadCallback callback, LoadLevel level) {
    auto found = _pending.find(path);
    if (found != _pending.end()) {
        found->second.callbacks.push_back(std::move(callback));
        return;
    }
    // Entered before the cache is checked, so that cached and failed pictures are also delivered
    // later and can be cancelled. The reference stays valid as other loads are added, since map
    // insertion moves no entries.
    PendingLoad& load = _pending[path] = PendingLoad{_generation, {std::move(callback)}, {}, level, 1, {}, false};
    std::weak_ptr<TextureCache*> alive = _self;
    // Holds its own copy of the poster and does not touch the cache; only the posted task does, on
    // the main thread.
    auto post = [poster = _poster, alive, path, generation = _generation](const ImageDecodeWorker::Result& picture) {
        poster([alive, path, generation, picture] {
            if (auto cache = alive.lock()) {
                (*cache)->deliver(path, generation, picture);
            }
        });
    };
    if (getTextureForKey(path)) {
        // Null means nothing was decoded: if the texture is removed before delivery, the callbacks
        // get null but the path is not marked as failed.
        post(nullptr);
        return;
    }
    // A known failure skips resolve(), which would log it again.
    load.file = _failed.count(path) ? std::string() : resolve(path);
    if (load.file.empty()) {
        post(std::make_shared<DecodedPicture>()); // an empty picture: failed
        return;
    }
    load.pixelsPerPoint = pixelsPerPointFor(level);
    load.decoding = _worker.enqueue(load.file, load.pixelsPerPoint, post);
}

void TextureCache::deliver(const std::string& key, unsigned generation, const ImageDecodeWorker::Result& picture) {
    auto found = _pending.find(key);
    // A path cancelled in generation 0 and asked for again has an entry of generation 1; the old
    // task must leave that one alone.
    if (found == _pending.end() || found->second.generation != generation) {
        return; // cancelled
    }
    const bool taken = found->second.taken;
    std::vector<LoadCallback> callbacks = std::move(found->second.callbacks);
    const std::string file = found->second.file;
    const float pixelsPerPoint = found->second.pixelsPerPoint;
    const LoadLevel level = found->second.level;
    // Erased before the callbacks run, so that one asking for the same path starts a new load
    // instead of joining a finished one. The fields needed later are copied out above.
    _pending.erase(found);
    Texture2D* texture = getTextureForKey(key);
    if (!texture && !taken && picture && !picture->image.isEmpty()) {
        texture = addDecoded(std::move(*picture), key, file, pixelsPerPoint);
        if (texture && level == LoadLevel::Window) {
            _waitingForUpload.push_back({key, texture->getContentId()});
        }
    } else if (!texture && !taken && picture) {
        _failed.insert(key); // decoding failed; a cached picture posts nothing
    }
    for (auto& callback : callbacks) {
        if (callback) {
            callback(texture);
        }
    }
}

void TextureCache::uploadAhead(Renderer& renderer, std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    while (!_waitingForUpload.empty()) {
        // A picture removed, or drawn since it arrived, needs nothing more.
        const WaitingForUpload next = _waitingForUpload.front();
        // Popped after copying, as the pop destroys the entry. Entries hold a key, not a
        // reference, so waiting here keeps no removed texture alive.
        _waitingForUpload.pop_front();
        Texture2D* texture = getTextureForKey(next.key);
        if (texture && texture->getContentId() == next.contentId && texture->getPendingImage()) {
            renderer.uploadAhead(texture);
            // Checked only after an upload, so even a zero budget hands over one picture. With 2
            // ms and uploads of 1.5 ms each, two go up: 1.5 is under the budget, 3 is not.
            if (std::chrono::steady_clock::now() - start >= budget) {
                return;
            }
        }
    }
}

void TextureCache::unbindAllImageAsync() {
    _pending.clear();
    // Tasks already posted cannot be recalled; the new number makes deliver() ignore them even
    // when their path is pending again.
    ++_generation;
    _worker.dropQueued();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

// A background load still pending for the key may fill it again.
void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference; pictures still waiting for upload go too if
    // nobody else holds them.
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    // Pending loads are not cancelled and still add their textures when delivered.
    _textures.clear();
    _failed.clear();
}

std::size_t TextureCache::getTotalBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : _textures) {
        // A texture's figure changes when setHandle() replaces the waiting size by the uploaded
        // one, so the sum can change while the set of textures stays the same.
        bytes += texture->getByteSize();
    }
    return bytes;
}

} // namespace engine
