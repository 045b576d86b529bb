#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ImageDecodeWorker.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Renderer;

/// Textures by the path they were asked for: each picture is decoded once and kept until it
/// is removed. Background loads decode on a worker thread and are delivered on the main
/// thread through the poster the owner gives. Main thread only.
class TextureCache {
public:
    /// Runs a task on the main thread later; must be thread-safe and outlive the cache.
    using MainThreadPoster = std::function<void(std::function<void()>)>;
    /// Turns a requested path into a file path, empty when there is no such picture. Main thread.
    using PathResolver = std::function<std::string(const std::string& path)>;
    /// Receives the loaded texture (held by the cache), or null when the picture failed.
    using LoadCallback = std::function<void(Texture2D* texture)>;
    /// The window's pixels per point. Main thread.
    using WindowScale = std::function<float()>;
    /// What a load keeps of a picture until it is first drawn.
    enum class LoadLevel {
        /// A picture halved to the level the window draws it at (`DrawnLevel`): the
        /// pictures screens show, which may wait long for their turn (a button's pressed look
        /// may never get one).
        Window,
        /// Every pixel: a picture drawn one to one into a render target.
        Full,
    };

    /// Paths are used as given unless `resolver` is set; without `windowScale` a window shows
    /// a pixel per point.
    explicit TextureCache(MainThreadPoster poster, PathResolver resolver = {}, WindowScale windowScale = {});
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    /// Pending background loads deliver nothing after this.
    ~TextureCache();

    /// The texture of `path`, loading it now at `level` if needed; null when it is missing or
    /// unreadable. A picture that failed logs one line naming it and is not tried again (nor
    /// logged again) until removeAllTextures(), however often it is asked for. A picture a
    /// background load is decoding is waited for at the level that load asked for, not
    /// decoded again; that load still calls back later. A cached picture is returned as it is.
    Texture2D* addImage(const std::string& path, LoadLevel level = LoadLevel::Window);
    /// Keeps `image` as the texture of `key`, replacing an earlier one; null for an empty image.
    Texture2D* addImage(Image image, const std::string& key);
    /// Loads `path` in the background and calls `callback` on the main thread with it; a
    /// cached picture is delivered the same way, on a later main-thread turn. A load joining
    /// one in flight, or addImage() taking one, gets the level that one asked for.
    void addImageAsync(const std::string& path, LoadCallback callback, LoadLevel level = LoadLevel::Window);
    /// Cancels every pending background load: none of their callbacks will run.
    void unbindAllImageAsync();

    /// Hands the renderer the pixels of pictures that arrived from background loads at the
    /// window's level and wait for their first draw, oldest first, until `budget` is spent
    /// (at least one a call), so that the screen that shows them next does not upload them
    /// all in its first frame. Pictures loaded with every pixel wait for the render target
    /// they are drawn into. Between frames: the director calls it after each frame's drawing.
    void uploadAhead(Renderer& renderer, std::chrono::steady_clock::duration budget);
    /// Pictures uploadAhead() still has to hand over.
    std::size_t getWaitingForUploadCount() const { return _waitingForUpload.size(); }

    /// The cached texture of `key`, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    /// Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    /// Drops every texture and forgets which pictures failed.
    void removeAllTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    /// Bytes of pixels of all cached textures.
    std::size_t getTotalBytes() const;
    /// Background loads asked for and not yet delivered or cancelled.
    std::size_t getPendingLoadCount() const { return _pending.size(); }
    /// Pictures addImage() had to decode, or take from a background load not yet delivered:
    /// each cost the main thread their decoding or a wait for it.
    std::size_t getPicturesWaitedFor() const { return _picturesWaitedFor; }

private:
    struct PendingLoad {
        unsigned generation;
        std::vector<LoadCallback> callbacks;
        // The file being decoded, at what level, and its result to come; empty when no
        // decoding was needed.
        std::string file;
        LoadLevel level = LoadLevel::Window;
        float pixelsPerPoint = 1;
        std::shared_future<ImageDecodeWorker::Result> decoding;
        // addImage() took the result: the delivery only calls back.
        bool taken = false;
    };

    std::string resolve(const std::string& path) const;
    float pixelsPerPointFor(LoadLevel level) const;
    Texture2D* addPicture(DecodedPicture picture, const std::string& key);
    Texture2D* addDecoded(DecodedPicture picture, const std::string& key, const std::string& file,
                          float pixelsPerPoint);
    Texture2D* takeDecoding(const std::string& key, PendingLoad& load);
    void deliver(const std::string& key, unsigned generation, const ImageDecodeWorker::Result& picture);

    MainThreadPoster _poster;
    PathResolver _resolver;
    WindowScale _windowScale;
    std::map<std::string, RefPtr<Texture2D>> _textures;
    std::map<std::string, PendingLoad> _pending;
    std::set<std::string> _failed;
    struct WaitingForUpload {
        std::string key;
        std::uint64_t contentId; // the texture that arrived, not one added at its key since
    };
    std::deque<WaitingForUpload> _waitingForUpload; // in the order the pictures arrived
    unsigned _generation = 0;
    std::size_t _picturesWaitedFor = 0;
    // Tasks posted to the main thread check this is still alive before touching the cache.
    std::shared_ptr<TextureCache*> _self;
    ImageDecodeWorker _worker;
};

} // namespace engine
